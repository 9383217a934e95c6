/*
 * Runs the test steps that both exam windows share, working on the session held in the papers
 * context. Load has to come first: until then, and again after Unload, the handlers find loaded_
 * false and return. Activate shows the resume message, the current question and a pending jump in
 * the order the window's table sets, and draws through the hooks. Hooks and message boxes can let
 * the window close under a running handler, so loaded_ is tested again after several of them.
 */
#include "shell/review/exam_window_common.h"

#include <stdexcept>
#include <utility>

#include "common/util/date_time_text.h"
#include "common/util/numeric_value.h"
#include "papers/answer_sheet.h"
#include "papers/elapsed_time.h"
#include "papers/paper_tables.h"
#include "papers/question_id.h"
#include "papers/study_records.h"
#include "papers/test_run.h"
#include "platform/ui/failure_report.h"
#include "platform/whole_number.h"
#include "shell/base/resume_message.h"

namespace tavlen::shell {

ExamWindowCommon::ExamWindowCommon(papers::PapersContext& ctx, platform::ui::EventPump& pump,
                                   const ExamWindowTable& table, ExamWindowHooks hooks)
    : ctx_(ctx), pump_(pump), table_(table), hooks_(std::move(hooks)) {
    // A hook left out is a wiring fault, never a step to skip.
    const std::pair<bool, const char*> wired[] = {
        {bool(hooks_.showQuestion), "showQuestion"},
        {bool(hooks_.jumpBeyond), "jumpBeyond"},
        {bool(hooks_.unloadNoticePopup), "unloadNoticePopup"},
        {bool(hooks_.candidateInfo), "candidateInfo"},
        {bool(hooks_.calculator), "calculator"},
        {bool(hooks_.note), "note"},
        {bool(hooks_.close), "close"}};
    // The first empty hook ends the loop: with note and close both unset, the exception names
    // note.
    for (const auto& [set, name] : wired)
        if (!set) throw std::logic_error(std::string("exam window hook not wired: ") + name);
}

void ExamWindowCommon::Load() {
    papers::TestSession& s = ctx_.session;
    hooks_.unloadNoticePopup();
    // The table holds a pointer to a session member, so this one line sets reviewWindowOpen for
    // one window and examWindowOpen for the other.
    s.*table_.openFlag = true;
    loaded_ = true;
    TestStarted();
    state_.subject = s.questionSubject;
}

void ExamWindowCommon::Unload() {
    if (!loaded_) return;
    loaded_ = false;
    ctx_.session.*table_.openFlag = false;
}

void ExamWindowCommon::TestStarted() {
    // The time point is kept beside its text because the remaining time is computed from it.
    start_ = ctx_.clock.Now();
    state_.startTime = common::Format(*start_);
}

int ExamWindowCommon::QuestionOnScreen() const {
    return papers::QuestionNumberValue(ctx_.session.questionNumberText);
}

// A failed read is logged and counts as 0, so callers cannot tell it from a paper without rows.
// The result stays within 0 to 1048576 (1 << 20).
int ExamWindowCommon::TestRows(const std::optional<std::string>& kind) const {
    const std::string& key = ctx_.session.paperKey;
    auto counted = kind ? papers::CountPaperRowsOfKind(ctx_.work(), key, *kind)
                        : papers::CountPaperRows(ctx_.work(), key);
    if (!counted) ctx_.log.Write("paper rows unreadable", counted.error());
    return counted ? ClampInteger<int>(*counted, 0, 1 << 20) : 0;
}

bool ExamWindowCommon::Activate() {
    papers::TestSession& s = ctx_.session;
    // Showing a question processes events, which may bring another activation: it waits.
    if (!loaded_ || activating_) return false;
    activating_ = true;
    // Clears the flag on every return below and also when a hook throws; left set, it would refuse
    // all later activations.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{activating_};

    // A value of 0 or 1 gives no message. It is reset after the message so that the next
    // activation does not repeat it.
    if (s.resumeLastReached > 1) {
        ctx_.prompt.Message(ResumeMessage(s));
        s.resumeLastReached = 0;
        pump_.ProcessEvents(0);
        if (!loaded_) return false;
    }
    if (table_.currentBeforeJump) {
        if (!ShowCurrent()) return false;
        return ShowJump();
    }
    if (!ShowJump()) return false;
    return ShowCurrent();
}

// True means that the activation may go on, even when nothing had to be drawn; false means that
// the window closed while drawing.
bool ExamWindowCommon::ShowCurrent() {
    papers::TestSession& s = ctx_.session;
    if (!s.TestRunning() || s.paperViewCurrent) return true;
    hooks_.showQuestion(QuestionOnScreen());
    if (!loaded_) return false;
    tsa(s.questionKind);
    s.paperViewCurrent = true;
    // In the review window, drawing the current question uses up a pending jump. With the view out
    // of date and a request for 7, the question on screen is drawn and ShowJump then finds 0; with
    // the view already current, the request survives and 7 is shown.
    if (table_.currentBeforeJump) s.jumpToQuestion = 0;
    return true;
}

bool ExamWindowCommon::ShowJump() {
    papers::TestSession& s = ctx_.session;
    const int jump = s.jumpToQuestion;
    if (jump != 0) {
        // Without a paper the request waits for the next activation.
        if (s.paperKey.empty()) return false;
        int rows = 0;
        if (table_.jumpBoundByTestRows) {
            rows = TestRows();
        } else {
            auto counted = papers::CountPaperSheetRows(ctx_.work(), s.paperKey);
            if (!counted) ctx_.log.Write("answer sheet unreadable", counted.error());
            rows = counted ? ClampInteger<int>(*counted, 0, 1 << 20) : 0;
        }
        // With 40 rows a request for 40 is shown and one for 41 goes to jumpBeyond.
        if (jump > rows) {
            // A request beyond the paper is answered once; kept, every activation that follows
            // (the message box closing is one) would answer it again.
            s.jumpToQuestion = 0;
            hooks_.jumpBeyond();
            return false;
        }
        // A negative request passes the bound above, draws nothing and is cleared below.
        if (jump > 0) {
            hooks_.showQuestion(jump);
            if (!loaded_) return false;
            tsa(s.questionKind);
        }
        state_.nextEnabled = s.TestRunning();
    }
    s.jumpToQuestion = 0;
    return true;
}

// Each call counts the rows twice, once for the kind and once for the whole paper. The question
// number comes from the session, so it must be stored there before the call: with 7 stored and 50
// rows, the line ends in 7/50.
void ExamWindowCommon::tsa(const std::string& kind) {
    const papers::TestSession& s = ctx_.session;
    state_.status = "题型:" + kind + "，共 " + std::to_string(TestRows(kind)) +
                    " 题，当前总进度:第 " + s.questionNumberText + "/" +
                    std::to_string(TestRows()) + " 题";
}

void ExamWindowCommon::ShowMarkOf(const std::string& subject, const std::string& id) {
    state_.marked =
        papers::GetQuestionStudyField(ctx_, subject, id, papers::StudyField::biaoji) == "1";
}

void ExamWindowCommon::ClockTicked() {
    const papers::TestSession& s = ctx_.session;
    // The labels count only with a running test.
    if (!loaded_ || !s.TestRunning() || !start_) return;
    // The used time is copied from the session, but the remaining time is worked out from this
    // window's own start; a restart that skipped TestStarted would go on counting from the earlier
    // one.
    state_.used = s.elapsedTimeText;
    state_.remaining =
        papers::RemainingTimeText(*start_, common::NumericValue(s.timeLimitText), ctx_.clock.Now());
}

std::string ExamWindowCommon::RemainingText() const {
    if (!start_) return "";
    return papers::RemainingTimeText(*start_, common::NumericValue(ctx_.session.timeLimitText),
                                     ctx_.clock.Now());
}

void ExamWindowCommon::ToggleMark(int n, bool clearSheetMark) {
    papers::TestSession& s = ctx_.session;
    // The transaction body returns only a Status, so the new mark leaves it through this variable.
    std::string mark;
    const Status st =
        platform::db::Transact(ctx_.work(), [&](platform::db::Database& work) -> Status {
            // The sheet's mark is cleared in the same transaction as the toggle, so that the two
            // change together.
            if (clearSheetMark) {
                TRY(papers::ClearSheetMark(work, s.paperKey, n));
            }
            auto toggled = papers::ZjsjUpdateBj(ctx_, n);
            if (!toggled) return Error{toggled.error()};
            mark = *toggled;
            return Ok();
        });
    if (!platform::ui::ReportFailure(ctx_.prompt, ctx_.log, st, papers::kMarkFailedMessage)) return;
    // The buttons show the mark as stored.
    state_.marked = mark == "1";
}

void ExamWindowCommon::SmartNetXpButton4_Click() {
    if (!loaded_) return;
    const int n = QuestionOnScreen();
    if (n == 0 || !ctx_.session.examClockOn) return;
    // The button changes at once, but ToggleMark then sets it from the stored value, which
    // decides.
    state_.marked = true;
    ToggleMark(n, false);
}

void ExamWindowCommon::buttred_Click() {
    if (!loaded_) return;
    if (table_.markedNeedsPaper && ctx_.session.paperKey.empty()) return;
    const int n = QuestionOnScreen();
    state_.marked = false;
    // Only a question of the paper has a mark to toggle.
    if (n < 1 || n > ctx_.session.QuestionArraySize()) return;
    // "已标记" also clears the mark of the answer sheet's row.
    ToggleMark(n, true);
}

void ExamWindowCommon::XPButton2_Click() {
    if (loaded_) hooks_.candidateInfo();
}

void ExamWindowCommon::SmartNetXpButton2_Click() {
    if (loaded_) hooks_.calculator();
}

void ExamWindowCommon::cmdstpz_Click() {
    if (!loaded_ || ctx_.session.paperKey.empty()) return;
    hooks_.note(QuestionOnScreen());
}

void ExamWindowCommon::buttjj_Click() {
    papers::TestSession& s = ctx_.session;
    if (!loaded_) return;
    if (!ctx_.prompt.YesNo(kExamHandInQuestion, kExamHandInTitle)) return;
    // The clock may have handed in at the limit and closed the window while the question was
    // open: the test is not handed in twice.
    if (!loaded_) return;
    // The review window clears the flag here, so whatever HandIn runs already finds it false; the
    // simulated exam keeps it until HandIn has returned.
    if (table_.viewClearedBeforeHandIn) s.paperViewCurrent = false;
    ctx_.views.HandIn().HandIn(1);
    if (!table_.viewClearedBeforeHandIn) s.paperViewCurrent = false;
    hooks_.close();
}

}  // namespace tavlen::shell
