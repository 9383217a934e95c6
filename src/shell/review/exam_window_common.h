#pragma once
// What the two exam windows share: the advanced-review window (FrmfzA3) and the simulated-exam
// window (Frmfz) both run the main window's test one question at a time, and both have the
// resume message and the jump request at activation, the status line (tsxx(2)), the mark
// buttons "未标记" / "已标记", the clock labels, "考 生 信 息", "计算器", the note button and the
// hand-in. ExamWindowCommon holds that behaviour once; each window's own controller owns one,
// passes the table of its differences (ExamWindowTable) and the hooks of its own steps
// (ExamWindowHooks), and forwards the shared handlers to it.
//
// Use by a window controller:
//   - Form_Load: common.Load() first (open flag, notice popup, start time, subject label);
//   - Form_Activate: common.Activate(); the window's own steps after it (the exam window sets
//     its answer controls again) when it returns true;
//   - its cxa(n): common.ShowMarkOf(subject, id) for the mark buttons, common.tsa(kind) for the
//     status line, common.SetSubject(subject) for labkskm;
//   - a test (re)started in the window: common.TestStarted();
//   - the clock's tick (ExamWindows::ClockTicked): common.ClockTicked();
//   - the clock's time limit (ExamWindows::CloseExamDialogs): the window closes its dialogs and
//     itself; its unload calls common.Unload();
//   - Form_Unload: common.Unload() (clears the open flag; runs once).
// After Unload() every handler does nothing, so a handler that returns from a dialog after the
// window was closed under it (the clock's hand-in at the limit) neither hands in nor writes.
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "papers/papers_context.h"
#include "platform/ui/event_pump.h"

namespace tavlen::shell {

// The hand-in question of the exam windows (title kExamHandInTitle).
inline constexpr const char* kExamHandInQuestion =
    "请确认现在交卷吗？\r\n按“是”结束考试\r\n按“否”可继续考试";
inline constexpr const char* kExamHandInTitle = "交卷";
// The design text of the clock labels.
inline constexpr const char* kClockLabelDesign = "00：00：00";

// Where the two windows differ in the shared behaviour.
struct ExamWindowTable {
    // ReviewWindowOpen or ExamWindowOpen.
    bool papers::TestSession::*openFlag;
    // The activation shows the current question before the jump request (review) or after it
    // (simulated exam).
    bool currentBeforeJump;
    // The jump request is bounded by the 测试表 rows of the paper (review) or by its 输入表 rows
    // (simulated exam).
    bool jumpBoundByTestRows;
    // "已标记" acts only with a paper (review).
    bool markedNeedsPaper;
    // The hand-in clears PaperViewCurrent before handing in (review) or after (simulated exam).
    bool viewClearedBeforeHandIn;
};

inline constexpr ExamWindowTable kReviewWindowTable{
    .openFlag = &papers::TestSession::reviewWindowOpen,
    .currentBeforeJump = true,
    .jumpBoundByTestRows = true,
    .markedNeedsPaper = true,
    .viewClearedBeforeHandIn = true};
inline constexpr ExamWindowTable kExamWindowTable{.openFlag = &papers::TestSession::examWindowOpen,
                                                  .currentBeforeJump = false,
                                                  .jumpBoundByTestRows = false,
                                                  .markedNeedsPaper = false,
                                                  .viewClearedBeforeHandIn = false};

// The window's own steps that the shared behaviour calls. Every hook must be set: the
// constructor throws std::logic_error naming one that is not.
struct ExamWindowHooks {
    // cxa(n): shows question n (with, in the simulated exam, its answer controls set quietly).
    std::function<void(int n)> showQuestion;
    // A jump request beyond the paper: "你已做到最后一题！" (review) or the chooser frmbj (exam).
    std::function<void()> jumpBeyond;
    std::function<void()> unloadNoticePopup;  // frmTip unloaded at load
    std::function<void()> candidateInfo;      // Frmksxx, modal
    std::function<void()> calculator;         // frmjsq, modal
    std::function<void(int n)> note;          // the note dialog of question n (Getpz)
    // The window unloads itself (its Form_Unload then calls Unload()).
    std::function<void()> close;
};

// What the shared controls show.
struct ExamWindowCommonState {
    std::string status = "提示信息";            // tsxx(2)
    bool marked = false;                        // "已标记" shown, "未标记" hidden
    std::string startTime;                      // labkksj
    std::string subject;                        // labkskm
    std::string remaining = kClockLabelDesign;  // labsysj
    std::string used = kClockLabelDesign;       // labyysj
    bool nextEnabled = true;                    // "下一题"
};

class ExamWindowCommon {
  public:
    ExamWindowCommon(papers::PapersContext& ctx, platform::ui::EventPump& pump,
                     const ExamWindowTable& table, ExamWindowHooks hooks);
    ExamWindowCommon(const ExamWindowCommon&) = delete;
    ExamWindowCommon& operator=(const ExamWindowCommon&) = delete;

    // Form_Load's shared steps: the notice popup unloaded, the open flag set, labkksj = now,
    // labkskm = the subject of the question on screen (Txttxa).
    void Load();
    // Form_Unload's shared step: the open flag cleared. Runs once; every handler does nothing
    // afterwards.
    void Unload();
    bool loaded() const { return loaded_; }

    // Form_Activate's shared steps: the resume message, the current question when the paper
    // view is out of date and the jump request, in the window's order. False when the handler
    // ended early (a jump request without a paper or beyond it) or the window is not loaded.
    bool Activate();

    // tsa(kind): "题型:<kind>，共 c 题，当前总进度:第 <Txtxha>/t 题".
    void tsa(const std::string& kind);
    // The mark buttons of a question just shown, from its study field biaoji.
    void ShowMarkOf(const std::string& subject, const std::string& id);
    void SetSubject(const std::string& subject) { state_.subject = subject; }
    // labkksj = now: a test started in the window.
    void TestStarted();
    // The exam clock's tick: labyysj and labsysj, only while a test runs.
    void ClockTicked();
    // djs(limit) counted from labkksj, as the question chooser over the window shows it; empty
    // before the window has a start time.
    std::string RemainingText() const;

    void SmartNetXpButton4_Click();  // "未标记"
    void buttred_Click();            // "已标记"
    void XPButton2_Click();          // "考 生 信 息"
    void SmartNetXpButton2_Click();  // "计算器"
    void cmdstpz_Click();            // the note button
    void buttjj_Click();             // "交  卷"

    const ExamWindowCommonState& state() const { return state_; }
    ExamWindowCommonState& state() { return state_; }
    // The number in Txtxha.
    int QuestionOnScreen() const;
    // The 测试表 rows of the current paper (all, or of one kind).
    int TestRows(const std::optional<std::string>& kind = std::nullopt) const;

  private:
    bool ShowCurrent();
    bool ShowJump();
    void ToggleMark(int n, bool clearSheetMark);

    papers::PapersContext& ctx_;
    platform::ui::EventPump& pump_;
    ExamWindowTable table_;
    ExamWindowHooks hooks_;
    ExamWindowCommonState state_;
    std::optional<std::chrono::system_clock::time_point> start_;  // labkksj as a time
    bool loaded_ = false;
    bool activating_ = false;
};

}  // namespace tavlen::shell
