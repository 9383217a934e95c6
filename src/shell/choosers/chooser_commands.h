#pragma once
// The page commands that open dialogs or choose a question. Every number a page sends is
// checked against what it counts (the questions of the running paper, the rows of the answer
// sheet, the subjects) before it is used; a number outside is dropped.
#include <functional>

#include "pages/host/classhtml.h"
#include "papers/papers_context.h"
#include "shell/choosers/question_chooser_controller.h"

namespace tavlen::shell {

// thxx2 and xtjr2 (frmbj: thxx and xtjr) of a question chooser's CT; close runs when a question was
// chosen.
void BindQuestionChooserCommands(pages::Classhtml& ct, QuestionChooser& chooser,
                                 std::function<void()> close);

// The dialogs that the question commands open: the note, feedback and rating dialogs and the
// study-progress report.
class QuestionDialogs {
  public:
    virtual ~QuestionDialogs() = default;
    virtual void OpenNote(int n) = 0;           // frmpz with question n
    virtual void OpenFeedback(int n) = 0;       // frmMailFK with question n
    virtual void OpenRating(int n) = 0;         // frmxjrd with question n
    virtual void OpenStudyProgress(int i) = 0;  // frmxxjd for subject i of xskm
};

// Getbj, Getpz, Getfk, xjstlx, jhstlx and kmjd of a window's CT.
void BindQuestionDialogCommands(pages::Classhtml& ct, papers::PapersContext& ctx,
                                QuestionDialogs& dialogs);

}  // namespace tavlen::shell
