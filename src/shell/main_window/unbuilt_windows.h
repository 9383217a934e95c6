#pragma once
// The study windows and root composers that are not part of the program yet: each reports
// itself unavailable, so the caller shows the not-available message and starts nothing.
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

// The note, feedback, rating and progress dialogs that are not part of the program yet.
class UnbuiltQuestionDialogs : public QuestionDialogs {
  public:
    explicit UnbuiltQuestionDialogs(ui::Prompt& prompt) : prompt_(prompt) {}
    void OpenNote(int) override { Say(); }
    void OpenFeedback(int) override { Say(); }
    void OpenRating(int) override { Say(); }
    void OpenStudyProgress(int) override { Say(); }

  private:
    void Say();
    ui::Prompt& prompt_;
};

}  // namespace tavlen::shell
