#pragma once
// Frmts: the paper chooser of the exam windows. Its tree lists every subject with its
// categories (the predicted-paper category included) and chapters; a chapter chosen becomes the
// current paper, composed anew. The answer is PaperViewCurrent: true when nothing was chosen.
#include <set>
#include <string>

#include "papers/papers_context.h"
#include "shell/paper_tree/node_tree.h"

namespace tavlen::shell {

inline constexpr const char* kPaperChooserHint = "提示信息：点击选择试卷";

class PaperChooser {
  public:
    explicit PaperChooser(papers::PapersContext& ctx) : ctx_(ctx) {}

    // Form_Load: the hint, and the tree when it has no nodes yet.
    void Form_Load();
    // Form_Activate: nothing chosen yet.
    void Form_Activate();
    // trv_Click: true when a new paper was chosen and the window hides.
    bool trv_Click(const std::string& key);
    // "试卷管理": nothing chosen; the caller shows the main window's settings frame and unloads.
    void XPButton3_Click() { ctx_.session.paperViewCurrent = true; }

    const NodeTree& tree() const { return tree_; }
    // The nodes expanded when the tree was built.
    const std::set<std::string>& expanded() const { return expanded_; }
    const std::string& hint() const { return hint_; }

  private:
    void LoadTreeview2();

    papers::PapersContext& ctx_;
    NodeTree tree_;
    std::set<std::string> expanded_;
    std::string hint_;
};

}  // namespace tavlen::shell
