#pragma once
// frmctcz: the wrong-question redo dialog of the main window's tab "错题重做". A subject is
// chosen and its categories ticked; "打开错题试卷" composes the redo paper of the questions
// answered wrongly there, makes it the current paper of the main window and starts it.
#include <string>
#include <vector>

#include "papers/paper_panel.h"
#include "papers/papers_context.h"
#include "shell/paper_tree/paper_tree_controller.h"

namespace tavlen::shell {

inline constexpr const char* kRedoChooserCaption = "错题重做选择";
inline constexpr const char* kRedoNoSubject = "请选择科目！";
inline constexpr const char* kRedoNoCategory = "当前科目类别下无错题！";

// What the dialog shows.
struct RedoChooserState {
    std::vector<std::string> subjects;  // Combokm
    int subject = -1;                   // the chosen subject, -1 = none
    struct Category {
        std::string text;
        bool ticked = true;
    };
    std::vector<Category> categories;  // Listlb
    bool clearAnswers = false;         // Check1 "清除已做考生答案"
    bool openEnabled = true;           // Command1 "打开错题试卷"
};

class Frmctcz {
  public:
    // panel: the main window's paper panel; tree: its paper tree, shown for the redo subject.
    Frmctcz(papers::PapersContext& ctx, papers::PaperPanel& panel, PaperTreeController& tree)
        : ctx_(ctx), panel_(panel), tree_(tree) {}

    // Form_Load: every subject of the bank, the main window's subject (xskm) chosen.
    void Form_Load(const std::string& mainSubject);
    // Combokm_Click: the categories of subject `index`, each ticked; another index does nothing.
    void Combokm_Click(int index);
    // A category of Listlb ticked or unticked.
    void Listlb_ItemCheck(int index, bool ticked);
    void Check1_Click(bool ticked) { state_.clearAnswers = ticked; }
    // "打开错题试卷": true when the redo paper was started and the dialog unloads.
    bool Command1_Click();

    const RedoChooserState& state() const { return state_; }

  private:
    papers::PapersContext& ctx_;
    papers::PaperPanel& panel_;
    PaperTreeController& tree_;
    RedoChooserState state_;
};

}  // namespace tavlen::shell
