#pragma once
// The simulated-exam window (Frmfz): the running test of the main window in the look of a real
// exam screen, one question at a time, its stem and options A to E in six panes and answered
// with native controls (option buttons, check boxes, a typed-answer box), with a slide-in menu
// at the left edge. What it shares with the review window (resume message, jump request,
// status line, marks, clock labels, candidate information, calculator, note, hand-in) is its
// ExamWindowCommon's, with the simulated exam's row of the table of differences.
// The Qt view forwards its events here and draws `state()` and `commonState()`; it sets its
// controls with their signals blocked and reports only the candidate's own clicks and edits.
#include <array>
#include <functional>
#include <string>

#include "common/codec/bank_text.h"
#include "pages/capture/answer_capture.h"
#include "pages/display/answer_show_options.h"
#include "pages/display/display_settings.h"
#include "pages/question_check.h"
#include "papers/papers_context.h"
#include "platform/browser/page_browser.h"
#include "platform/ui/event_pump.h"
#include "shell/review/exam_window_common.h"
#include "shell/simexam/answer_controls.h"
#include "shell/simexam/reference_text.h"

namespace tavlen::shell {

inline constexpr const char* kNoExamSubject = "未选择考试科目";
inline constexpr const char* kMenuStartFailed = "试卷启动出错，或无此试卷！";
inline constexpr const char* kMenuStartFailedTitle = "错误提示";

// What the window shows besides the six panes and the shared controls.
struct FrmfzState {
    AnswerControls controls;
    std::string referenceCaption = kReferenceCaption;  // XPbutton1
    bool previousEnabled = true;                       // "上一题"
    bool chooseEnabled = true;                         // "选  题"
    bool nextEnabled = true;                           // "下一题" (and the common state's)
    bool markEnabled = true;                           // "已标记" and "未标记"
    bool referenceEnabled = true;                      // "参考答案"
    bool handInEnabled = true;                         // "交  卷"
    bool menuVisible = false;                          // xpmenu
};

// The core parts and the window's services. A dialog slot left empty does nothing.
struct FrmfzParts {
    papers::PapersContext& ctx;
    pages::DisplaySettings& display;
    const common::BankTextCodec& codec;
    pages::AnswerCapture& capture;
    pages::QuestionCheck& check;
    pages::AnswerShowOptions& options;                     // frmMain.Check1 and Check2
    platform::ui::EventPump& pump;                         // the wait after the resume message
    std::array<platform::browser::PageBrowser*, 6> panes;  // txttma, then txtaa .. txtee
    std::function<void()> unloadNoticePopup;               // frmTip
    std::function<void()> candidateInfo;                   // Frmksxx, modal
    std::function<void()> calculator;                      // frmjsq, modal
    std::function<void(int n)> note;                       // the note dialog of question n, modal
    std::function<void()> questionChooser;                 // frmbj, modal
    std::function<void()> paperChooser;                    // Frmts, modal
    std::function<void()> displayDialog;                   // Frmzhzt, modal
    std::function<void(int n)> ratingDialog;               // frmxjrd with question n, modal
    std::function<void(int n)> answerPopup;                // frmdajs with question n, modal
    std::function<void()> startupNotice;  // switches the main window's StartupNoticePopup on
    std::function<void()> hide;           // hides the window; it stays loaded
    std::function<void()> close;          // unloads the window (Form_Unload follows)
};

class Frmfz {
  public:
    explicit Frmfz(const FrmfzParts& parts);
    Frmfz(const Frmfz&) = delete;
    Frmfz& operator=(const Frmfz&) = delete;

    void Form_Load();
    // The window became active: on first show and after each of its dialogs closed.
    void Form_Activate();
    void Form_Unload();

    // cxa(n): shows question n of the answer sheet; a number without a row keeps the question.
    void cxa(int n);
    // xx(): the answer controls from ExamAnswer; records nothing.
    void xx();
    void brwinit();  // blanks the six panes
    // The practice hand-in's no-exam state: blank panes, no subject, the question buttons off.
    void NoExam();

    // The candidate's own actions on the answer controls (never the window's own setting).
    void Option_Click(int k);              // option button k (1 .. 5) selected
    void Check_Click(int k, bool ticked);  // check box k (1 .. 5) ticked or unticked
    void txtsr_Change(const std::string& text);

    void xyt();                       // "下一题"
    void SmartNetXpButton11_Click();  // "上一题"
    void SmartNetXpButton3_Click();   // "选  题"
    void XPbutton1_Hover();           // the mouse entered "参考答案"
    void XPbutton3_Click();           // "返回"
    // A mouse move over the window's surface; atLeftEdge: in its first pixel column.
    void SurfaceMouseMove(bool atLeftEdge) { state_.menuVisible = atLeftEdge; }
    // A mouse move over a bottom-row button hides the menu.
    void HideMenu() { state_.menuVisible = false; }
    // The menu: 0 "选择试卷", 1 "自动显示答案", 2 "手动显示答案", 3 "试题界面设置",
    // 4 "返回题库测试", 5 "设置精华星级".
    void Command1_Click(int index);
    // "选择试卷": a simulated exam on a paper chosen in Frmts, with empty answers.
    void buttks();

    const FrmfzState& state() const { return state_; }
    // The status line, mark buttons, clock labels, "考 生 信 息", "计算器", the note button
    // and the hand-in: the view forwards their clicks here.
    ExamWindowCommon& common() { return common_; }
    const ExamWindowCommonState& commonState() const { return common_.state(); }
    // Between Form_Load and Form_Unload (the window may be hidden).
    bool loaded() const { return common_.loaded(); }
    // ExamAnswer and the check boxes' flag, for tests.
    const std::string& examAnswer() const { return examAnswer_; }
    bool checksArmed() const { return checksArmed_; }

  private:
    ExamWindowHooks Hooks();
    // Shows question n and sets the controls with the options quiet.
    void ShowQuiet(int n);
    // Opens frmbj; its choice is shown by the activation that follows.
    void OpenQuestionChooser();
    // Runs a dialog of the window, then the activation that follows its closing.
    void RunDialog(const std::function<void()>& dialog);
    void EnableQuestionButtons(bool on);
    // Starts the exam on the paper in TestSession::paperKey; false when nothing started.
    bool StartOnPaper();
    int QuestionOnScreen() const { return common_.QuestionOnScreen(); }
    bool HasSubject() const;

    FrmfzParts p_;
    FrmfzState state_;
    std::string examAnswer_;      // ExamAnswer
    bool checksArmed_ = true;     // ExamChecksArmed
    bool optionsQuiet_ = false;   // ExamOptionsQuiet
    bool questionShown_ = false;  // a question is on the panes (not blank, not no-exam)
    bool activating_ = false;     // Form_Activate is running
    bool reactivate_ = false;     // a dialog closed while it ran
    ExamWindowCommon common_;
};

}  // namespace tavlen::shell
