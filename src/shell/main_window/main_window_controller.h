#pragma once
// frmMain: the main window's decisions. The load in its fixed order, the tab bar, the
// activation that resumes a chosen recent paper or shows a chosen question, the launchers of
// the other windows, the fixed size and the one orderly shut-down. The paper tree and the mode
// dispatch are PaperTreeController's.
#include <chrono>
#include <optional>
#include <string>

#include "common/settings/edition_profile.h"
#include "papers/paper_panel.h"
#include "papers/papers_context.h"
#include "shell/base/main_window_state.h"
#include "shell/main_window/main_window_host.h"
#include "shell/paper_tree/paper_tree_controller.h"
#include "shell/paper_tree/study_windows.h"

namespace tavlen::shell {

inline constexpr const char* kLoadingStatus = "成功登录考试系统，正在加载数据，稍等......";
inline constexpr const char* kHostFailedMessage = "系统hyperapp组件启动失败！";
inline constexpr const char* kPaperDoneStatus = "测试题目已完,可以交卷！";
inline constexpr const char* kAnswerStatus = "请答题......";
inline constexpr const char* kNoTestStatus = "没有开始进行测试！";
// The practice states of Combstfl, in list order.
inline constexpr const char* kPracticeStates[] = {"尚未掌握", "重点掌握", "已经掌握",
                                                  "从未做过", "已经标记", "已经批注"};

struct MainWindowParts {
    papers::PapersContext& ctx;
    const common::EditionProfile& edition;
    MainWindowState& state;
    papers::PaperPanel& panel;
    PaperTreeController& tree;
    StudyWindows& windows;
    MainWindowHost& host;
};

class FrmMain {
  public:
    explicit FrmMain(MainWindowParts parts) : p_(parts) {}

    // Form_Load; false when the program must end (the databases could not be opened again).
    bool Form_Load(const std::string& loginCaption);
    // tabcmd_Click(index); an index outside 0..9 does nothing.
    void tabcmd_Click(int index);
    // The paper chooser's "试卷管理": the settings frame with its two vendor strips, without the
    // rest of tab 2.
    void ShowPaperManagement();
    // Form_Activate: after a dialog closed or the window came to the front.
    void Form_Activate();
    // Form_Resize: the remembered size is kept in the normal state; gives the size to apply.
    struct Size {
        int width;
        int height;
    };
    void ResizeInit(Size size) { rememberedSize_ = size; }
    Size Form_Resize(Size current, bool maximised);
    // Form_Unload: runs once; later calls do nothing.
    void Form_Unload();
    bool unloaded() const { return unloaded_; }

    // ---- launchers ----
    void buttks_Click();         // "开始"
    void Command2_Click();       // "仿真考试"
    void command1_Click();       // "高级复习"
    void Launch(Dialog dialog);  // the buttons that open a dialog
    void xj_Click();             // "界面调整": re-renders the question afterwards
    // The current question: the number in Txtxha, 0 when it holds none.
    int CurrentQuestion() const;

    // MainWindowStartTime and the startup notice's time base, set at the load.
    std::optional<std::chrono::system_clock::time_point> mainWindowStartTime() const {
        return mainWindowStartTime_;
    }
    std::optional<std::chrono::system_clock::time_point> noticeTimeBase() const {
        return noticeTimeBase_;
    }

  private:
    void Lx_Disp();
    void ShowFrame(int frame);
    void NavigateVendorStrips();  // WebBrowser5 and WebBrowser4 of the settings frame
    bool Available(Dialog dialog);

    MainWindowParts p_;
    Size rememberedSize_{0, 0};
    bool unloaded_ = false;
    std::optional<std::chrono::system_clock::time_point> mainWindowStartTime_;
    std::optional<std::chrono::system_clock::time_point> noticeTimeBase_;
};

}  // namespace tavlen::shell
