#pragma once
// The study windows and root composers that are not part of the program yet: each reports
// itself unavailable, so the caller shows the not-available message and starts nothing.
#include <functional>

#include "platform/ui/prompt.h"
#include "shell/choosers/chooser_commands.h"
#include "shell/paper_tree/study_windows.h"

namespace tavlen::shell {

class UnbuiltStudyWindows : public StudyWindows, public RootComposers {
  public:
    bool Available(StudyWindow) const override { return false; }
    bool Available(const std::string&) const override { return false; }
    // Never called while unavailable.
    void OpenPractice() override {}
    void ShowSimulatedExam() override {}
    void ShowAdvancedReview() override {}
    void UnloadNoticePopup() override {}
    void Compose(const std::string&, const std::string&) override {}
};

// The dialogs the pages open for a question. Each slot is set by the window that builds that
// dialog; a slot not set reports the dialog unavailable.
class QuestionDialogSlots : public QuestionDialogs {
  public:
    explicit QuestionDialogSlots(platform::ui::Prompt& prompt) : prompt_(prompt) {}
    std::function<void(int)> note, feedback, rating, studyProgress;

    void OpenNote(int n) override { Open(note, n); }
    void OpenFeedback(int n) override { Open(feedback, n); }
    void OpenRating(int n) override { Open(rating, n); }
    void OpenStudyProgress(int i) override { Open(studyProgress, i); }

  private:
    void Open(const std::function<void(int)>& dialog, int n);
    platform::ui::Prompt& prompt_;
};

}  // namespace tavlen::shell
