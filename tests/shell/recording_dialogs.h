#pragma once
// The question dialogs as a record of what was opened: "pz3" the note of question 3, "fk3" its
// feedback, "xj3" its rating, "jd0" the progress report of subject 0.
#include <string>
#include <vector>

#include "shell/choosers/chooser_commands.h"

namespace tavlen::testing {

class RecordingDialogs : public shell::QuestionDialogs {
  public:
    std::vector<std::string> opened;
    void OpenNote(int n) override { opened.push_back("pz" + std::to_string(n)); }
    void OpenFeedback(int n) override { opened.push_back("fk" + std::to_string(n)); }
    void OpenRating(int n) override { opened.push_back("xj" + std::to_string(n)); }
    void OpenStudyProgress(int i) override { opened.push_back("jd" + std::to_string(i)); }
};

}  // namespace tavlen::testing
