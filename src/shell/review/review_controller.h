#pragma once
// The advanced-review window (FrmfzA3): the main window's test worked through one question at a
// time in the review page (pages::ReviewPage), with side panels for the star rating, the
// essential flag, the note and the automatic mastery class, the clock labels, navigation,
// marking, the display buttons, its own keypad and the hand-in. What it shares with the
// simulated-exam window is ExamWindowCommon's. The Qt view forwards its events here and draws
// state() and common().state().
#include <functional>
#include <memory>
#include <string>

#include "pages/host/classhtml.h"
#include "pages/host/ha_form_handler.h"
#include "pages/host/hyper_app.h"
#include "pages/keypad/keyboard_poller.h"
#include "pages/keypad/keypad_dispatcher.h"
#include "pages/review/review_page.h"
#include "shell/core_root.h"
#include "shell/review/exam_window_common.h"

namespace tavlen::shell {

inline constexpr const char* kReviewJumpBeyond = "你已做到最后一题！";
inline constexpr const char* kReviewLastQuestion = "您已做到了最后一题！";
inline constexpr const char* kReviewRedoQuestion = "确认清除当前试卷的考生答案并重做此试卷吗？";
inline constexpr const char* kReviewHostFailed = "系统hyperapp组件启动失败！";

// The buttons of "试题细分(自动)", top to bottom.
inline constexpr const char* kMasteryButtons[] = {"已经掌握", "尚未掌握", "重点掌握", "从未做过",
                                                  "已经做过"};
// What a class button explains; "" for a text that is no class.
std::string MasteryClassMessage(const std::string& cls);

// What the window shows besides the shared controls.
struct ReviewWindowState {
    std::string caption;
    int stars = 1;                  // xj1..xj5: the option selected
    bool essential = false;         // "精华试题" selected, else "普通试题"
    std::string note;               // txtpz
    std::string masteryClass;       // the class button the marker Picture1 stands beside; ""
    bool panelsVisible = true;      // xpmenu and Frame2
    bool topHandInVisible = false;  // cmdjj
    bool keypadOption = false;      // chkjp, the mirror of the main window's box
    std::string keypadTooltip;      // chkjp's tooltip, set with its value
};

// The dialogs and the window services the controller calls; each must be set.
struct ReviewWindowServices {
    std::function<void()> unloadNoticePopup;  // frmTip
    std::function<void()> candidateInfo;      // Frmksxx, modal
    std::function<void()> calculator;         // frmjsq, modal
    std::function<void()> questionChooser;    // frmbj2, modal; its choice sets JumpToQuestion
    std::function<void()> paperChooser;       // Frmts, modal
    std::function<void()> displayDialog;      // Frmzhzt, modal
    std::function<void(int n)> note;          // the note dialog of question n
    std::function<bool()> inFront;            // the window is the active window (keypad)
    std::function<void()> close;              // the window closes itself (then Form_Unload runs)
};

class FrmfzA3 {
  public:
    FrmfzA3(CoreRoot& core, platform::ui::EventPump& pump, platform::browser::PageBrowser& txttma,
            std::string versionText, ReviewWindowServices services);
    ~FrmfzA3();
    FrmfzA3(const FrmfzA3&) = delete;
    FrmfzA3& operator=(const FrmfzA3&) = delete;

    void Form_Load();
    void Form_Activate();
    // Runs once: the open flag cleared, the main window's keypad back, the page host released.
    void Form_Unload();

    void cxa(int n);   // shows question n
    void dqbs(int n);  // the rating of the question on screen
    void stflxs();     // the mastery-class marker
    void xyt();        // "下一题"

    // Rating options: a click on star option k (1..5) that selected it; the essential options.
    void xj_Click(int k);
    void XPRadioButton1_Click();  // "精华试题"
    void XPRadioButton2_Click();  // "普通试题"

    void cmdxsda_Click();             // "显示答案"
    void cmdycda_Click();             // "隐藏答案"
    void cmdmrjm_Click();             // "默认界面"
    void cmdczsj_Click();             // "重做试卷"
    void cmdgnmb_Click();             // "功能面板"
    void LeftEdge();                  // the mouse near the left edge of the window's surface
    void SmartNetXpButton11_Click();  // "上一题"
    void SmartNetXpButton12_Click() { xyt(); }
    void SmartNetXpButton3_Click();  // "选  题"
    void Command1_Click(int index);  // 0 "选择试卷", 3 "试题界面设置", 4 "返  回"
    void MasteryButton_Click(const std::string& cls);
    void cmdstpz_Click() { common_.cmdstpz_Click(); }  // also a click on txtpz
    void chkjp_Click(bool ticked);

    const ReviewWindowState& state() const { return state_; }
    ExamWindowCommon& common() { return common_; }
    pages::KeyboardPoller& poller() { return poller_; }
    pages::ReviewPage& page() { return renderer_; }
    pages::HyperApp& host() { return host_; }
    bool starClicksArmed() const { return starArmed_; }
    bool essentialClicksArmed() const { return essentialArmed_; }

  private:
    pages::KeypadWindow KeypadRows();
    void KeypadMark(int n);
    void EssentialClick(bool essential);
    void ReturnToMain();

    CoreRoot& core_;
    papers::PapersContext& ctx_;
    platform::browser::PageBrowser& txttma_;
    std::string versionText_;
    ReviewWindowServices services_;
    ReviewWindowState state_;
    pages::ReviewPage renderer_;
    pages::HyperApp host_{ctx_.log};
    pages::Classhtml ct_;
    pages::HAFormHandler txta_{host_};
    ExamWindowCommon common_;
    pages::KeypadDispatcher keypad_;
    pages::KeyboardPoller poller_;
    bool starArmed_ = false;       // StarClicksArmed
    bool essentialArmed_ = false;  // EssentialClicksArmed
    bool loaded_ = false;
    bool unloaded_ = false;
};

}  // namespace tavlen::shell
