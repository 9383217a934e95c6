#pragma once
// The paper tree of the main window and the mode dispatch: the tree's build and rebuild for a
// subject, a click on a node (a chapter or stored paper asks for a study mode and opens the
// paper in it, a stored-paper root composes a paper and starts it, a predicted chapter may
// first be downloaded), the dispatch of a resumed recent paper and the small handlers of the
// tree's side of the test frame.
#include <string>

#include "papers/paper_panel.h"
#include "papers/papers_context.h"
#include "papers/test_views.h"
#include "shell/base/main_window_state.h"
#include "shell/paper_tree/paper_tree.h"
#include "shell/paper_tree/study_windows.h"

namespace tavlen::shell {

inline constexpr const char* kCompoundNotSupported =
    "当前试卷题型不支持此模式！将自动进入高级复习模式！\r\n\r\n"
    "(仿真考试模式仅支持试卷题型组合为选择题和判断题)";
inline constexpr const char* kPredictedDownloadQuestion =
    "发现最新的押题试卷数据,点击“是(Yes)”开始向考试服务器请求数据......";

// True when the paper has a question of a compound kind in 测试表.
bool PaperHasCompoundKind(platform::db::Database& work, const std::string& paperKey);

struct PaperTreeParts {
    papers::PapersContext& ctx;
    MainWindowState& state;
    papers::PaperPanel& panel;  // Combokm and the practice-state list
    PredictedPapers& predicted;
    ModeChooser& modeChooser;
    StudyWindows& windows;
    RootComposers& composers;
};

class PaperTreeController : public papers::PaperTreeView {
  public:
    explicit PaperTreeController(PaperTreeParts parts)
        : p_(parts), tree_(parts.ctx, parts.predicted) {}

    // LoadTreeview2: the subject list's text from INI mrkm, then the tree.
    void LoadTreeview2();
    // The paper list's refresh reloads the tree.
    void ReloadPaperTree() override { LoadTreeview2(); }
    // xskmF: the tree of the subject in xskm, saved as the default subject.
    void xskmF();
    // xskm_Click: a subject chosen from the list.
    void xskm_Click(const std::string& subject);
    // trv_Click: the node with that key was clicked ("" = no selection).
    void trv_Click(const std::string& key);
    // Zjsjselect: the mode dispatch of a resumed recent paper.
    void Zjsjselect();
    // "试卷列表展开", "试卷列表收缩", "显示或隐藏试卷列表".
    void PushButton3_Click() { p_.state.treeExpanded = true; }
    void PushButton2_Click() { p_.state.treeExpanded = false; }
    void PushButton4_Click() { p_.state.treeVisible = !p_.state.treeVisible; }

    const PaperTree& tree() const { return tree_; }

  private:
    void ClickPredictedChapter(const TreeNode& node, const TreeNode& parent);
    void ClickRoot(const TreeNode& node);
    void OpenPaper(const TreeNode& node);
    void DispatchFromTree(papers::StudyMode mode);
    void StopForPractice();
    // The start as the "开始" button does it.
    void StartTest();
    bool Available(StudyWindow window);

    PaperTreeParts p_;
    PaperTree tree_;
};

}  // namespace tavlen::shell
