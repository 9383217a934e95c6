#pragma once
// The practice window (frmTkLx): a paper of the study mode "题库练习" worked through 20
// questions a page without a clock, with its own paper tree, paging, idle rule, background
// question check and hand-in. The Qt view forwards its events here and draws `state()`.
#include <functional>
#include <string>
#include <vector>

#include "common/codec/bank_text.h"
#include "pages/capture/answer_capture.h"
#include "pages/display/display_settings.h"
#include "pages/host/classhtml.h"
#include "pages/host/hyper_app.h"
#include "pages/page_script.h"
#include "pages/practice/practice_page.h"
#include "pages/practice/practice_state.h"
#include "pages/question_check.h"
#include "papers/hand_in.h"
#include "papers/papers_context.h"
#include "platform/browser/page_browser.h"
#include "shell/choosers/chooser_commands.h"
#include "shell/practice/practice_tree.h"

namespace tavlen::shell {

inline constexpr const char* kPracticeFirstPage = "已经在第一页！";
inline constexpr const char* kPracticeLastPage = "这是最后一页！";
inline constexpr const char* kPracticeHandInQuestion = "你确认要交卷吗？";
inline constexpr const char* kPracticeEmptyPaper = "当前试卷没有试题，请选择其他试卷！";
inline constexpr const char* kHostError = "Error: HyperApp";

// What the window shows.
struct PracticeWindowState {
    std::string caption;
    std::vector<std::string> subjects;   // xskm items
    std::string subject;                 // xskm text
    std::vector<PracticeTreeNode> tree;  // trv
    std::vector<std::string> pages;      // Combo1 items
    bool idleRuleOn = true;              // Timer1
};

// The core parts and the window's services the controller works with.
struct PracticeWindowParts {
    papers::PapersContext& ctx;
    pages::DisplaySettings& display;
    const common::BankTextCodec& codec;
    pages::AnswerCapture& capture;
    pages::PageScript& script;
    pages::QuestionCheck& check;
    papers::MainHandIn& handIn;            // the main window's result pages
    QuestionDialogs& dialogs;              // note, feedback and rating dialogs of the icon row
    platform::browser::PageBrowser& page;  // WebBrowser1
    std::string versionText;               // VersionText
    std::function<void()> showMain;        // the main window shown again
    std::function<void()> hideMain;        // the main window hidden
    std::function<void()> displayDialog;   // Frmzhzt, modal
    std::function<void()> calculator;      // frmjsq, modal
    std::function<void()> close;           // the window closes itself (then Form_Unload runs)
};

class FrmTkLx {
  public:
    explicit FrmTkLx(const PracticeWindowParts& parts);
    ~FrmTkLx();
    FrmTkLx(const FrmTkLx&) = delete;
    FrmTkLx& operator=(const FrmTkLx&) = delete;

    // Form_Load: false when the window must not be shown (no page host, or a chosen paper
    // without questions); the message has been shown.
    bool Form_Load();
    void Form_Activate();
    void Form_Unload();

    void xskm_Click(const std::string& subject);
    void trv_Click(const std::string& key);
    // Starts practice on the paper in TestSession::paperKey; false for a paper without
    // questions (the message is shown and the running practice stays).
    bool ksks();

    void XPbutton1_Click();   // "首  页"
    void XPButton11_Click();  // "上一页"
    void XPButton12_Click();  // "下一页"
    void XPButton10_Click();  // "末  页"
    void Combo1_Click(int page);
    void XPButton2_Click();   // "界面设置"
    void XPbutton3_Click();   // "计算器"
    void XPButton13_Click();  // "交  卷"

    void Timer1_Tick();  // the idle rule, every second
    void Timer2_Tick();  // the question check of the page, every second

    const PracticeWindowState& state() const { return state_; }
    const pages::PracticeState& practice() const { return practice_; }
    pages::Classhtml& ct() { return ct_; }
    pages::HyperApp& host() { return host_; }

  private:
    void ShowPage(int page);
    void Render();
    void CloseStudyPeriod();

    PracticeWindowParts p_;
    PracticeWindowState state_;
    pages::PracticeState practice_;
    pages::PracticePage renderer_;
    pages::HyperApp host_{p_.ctx.log};
    pages::Classhtml ct_;
    bool loaded_ = false;
};

}  // namespace tavlen::shell
