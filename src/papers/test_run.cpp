/*
 * Runs a test on the chosen paper: starting it, moving through its questions, saving answers,
 * marks and notes, and giving it up. Ksksaa first writes the answer sheet and the recent-paper row
 * in one transaction through StartAnswerSheet, and only then changes the button states, question
 * arrays and exam clock in the shared session. The later steps depend on that session state, above
 * all the paper key and whether a test is running. Writes that belong together share a
 * transaction, and failures go back to the caller as a Status or Result.
 */
#include "papers/test_run.h"

#include <cmath>

#include "common/util/date_time_text.h"
#include "common/util/numeric_value.h"
#include "papers/answer_store.h"
#include "papers/study_records.h"
#include "papers/study_time.h"
#include "platform/ui/failure_report.h"

namespace tavlen::papers {

using papers::PapersContext;

// Key polling is switched on before the start is tried and stays on when Ksksaa fails or finds
// nothing to start; a failure is reported to the user here and goes no further.
void buttks_Click(PapersContext& ctx) {
    if (ctx.session.paperKey.empty()) {
        ctx.prompt.Message("请选择一个试卷！");
        return;
    }
    ctx.session.keypadPollingOn = true;
    (void)platform::ui::ReportFailure(ctx.prompt, ctx.log, Ksksaa(ctx),
                                      papers::kTestStartFailedMessage);
}

// Returns Ok without starting anything when no paper is chosen, the paper view is already current,
// or the paper has no questions, so Ok alone does not prove that a test is running.
Status Ksksaa(PapersContext& ctx) {
    auto& s = ctx.session;
    if (s.paperKey.empty() || s.paperViewCurrent) return Ok();
    const std::string key = s.paperKey;
    auto& work = ctx.work();
    // An empty paper starts nothing and leaves a running test's answer sheet as it is.
    auto counted = work.Query("SELECT count(*) FROM 测试表 WHERE 卷号 = ?", {key});
    TRY(counted);
    const int count = counted->empty() ? 0 : ClampInteger<int>((*counted)[0][0].asInt());
    if (count == 0) return Ok();

    // A period still open (the same paper started again) is closed with its record, not
    // dropped; the start opens a new one.
    if (s.studyPeriod.open())
        papers::SendStudyTimeRecord(ctx, s.InstallSerial(), s.questionSubject);

    // The whole sheet and the recent-paper row, or nothing: a test never runs on a short
    // sheet, and a running test keeps its own sheet when the new one cannot be written.
    const std::string recentBefore = s.recentPaperKey;
    // Zjsjadd changes these two session fields inside the transaction. A rollback restores only
    // database rows, so the old values are kept here and put back by hand on failure.
    const int recentCountBefore = s.paperQuestionCount;
    auto written = StartAnswerSheet(ctx, key, papers::SheetStart::Test);
    if (!written) {
        s.recentPaperKey = recentBefore;
        s.paperQuestionCount = recentCountBefore;
        return Error{written.error()};
    }
    const std::vector<std::string> kinds = std::move(written).value();

    s.strip.chooseEnabled = s.strip.nextEnabled = s.strip.previousEnabled = true;
    s.elapsedDigits = {};
    s.testQuestionCountText = std::to_string(count);
    s.testQuestionCount = count;
    s.SizeQuestionArrays(count);
    // kinds counts from 0 and questions from 1, so kinds[0] belongs to question 1. The arrays must
    // already be sized for the new paper.
    for (size_t i = 0; i < kinds.size(); ++i) s.SetQuestionKind(static_cast<int>(i) + 1, kinds[i]);

    s.mainQuestionNumber = 1;
    ctx.views.Question().ShowQuestion(1);

    // AbandonTest reverses these three switches; keep the two in step.
    s.strip.startEnabled = false;
    s.strip.paperChoiceEnabled = false;
    s.strip.handInEnabled = true;
    s.strip.chooseEnabled = true;
    papers::StartExamClock(s);
    s.strip.progressValue = 0;
    s.strip.nextEnabled = true;
    s.strip.status = "请答题......";

    papers::OpenStudyPeriodIfClosed(ctx);
    s.questionStintStart = ctx.clock.Now();
    s.questionStintNumber = "1";
    return Ok();
}

// Keeps one recent-paper row per paper: a repeated start changes only its date, leaving the other
// columns alone. The session's recent key is set even for an empty paper, while its question count
// then keeps the old value.
Status Zjsjadd(PapersContext& ctx, const std::string& key) {
    auto& s = ctx.session;
    auto& work = ctx.work();
    auto counted = work.Query("SELECT count(*) FROM 测试表 WHERE 卷号 = ?", {key});
    TRY(counted);
    s.recentPaperKey = key;
    const std::int64_t count = counted->empty() ? 0 : (*counted)[0][0].asInt();
    if (count == 0) return Ok();
    s.paperQuestionCount = ClampInteger<int>(count);
    const std::string now = common::Format(ctx.clock.Now());
    auto existing = work.Query("SELECT count(*) FROM 最近试卷表 WHERE 试卷名称 = ?", {key});
    TRY(existing);
    if (existing->empty() || (*existing)[0][0].asInt() == 0) {
        // A first start stores the question count as text in the last column, so a paper of 40
        // questions gets "40".
        TRY(work.Execute(
            "INSERT INTO 最近试卷表 (首次做卷日期, 试卷名称, 正确答案, 标识, 考生答案, 标记, 批注, "
            "正确率, 成绩) VALUES (?, ?, '', '', '', '', '', '1', ?)",
            {now, key, std::to_string(count)}));
    } else {
        TRY(work.Execute("UPDATE 最近试卷表 SET 首次做卷日期 = ? WHERE 试卷名称 = ?", {now, key}));
    }
    return Ok();
}

// The transaction body can return only a Status, so the question kinds leave it through the
// captured vector. A failure in either step undoes both.
Result<std::vector<std::string>> StartAnswerSheet(PapersContext& ctx, const std::string& key,
                                                  papers::SheetStart start) {
    std::vector<std::string> kinds;
    TRY(platform::db::Transact(ctx.work(), [&](platform::db::Database&) -> Status {
        auto filled = papers::FillAnswerSheet(ctx, key, start);
        TRY(filled);
        kinds = std::move(filled).value();
        return Zjsjadd(ctx, key);
    }));
    return kinds;
}

Status Zjsjupdate(PapersContext& ctx, int n, const std::string&) {
    return papers::StoreResumePoint(ctx, n);
}

// Both numbers are compared as values, not text: on question 40 of 40 the message appears and
// nothing moves, while "9" of "40" goes on to the next question.
void xytcs(PapersContext& ctx) {
    auto& s = ctx.session;
    if (s.paperKey.empty() || !s.TestRunning()) return;
    s.strip.previousEnabled = true;
    if (common::NumericValue(s.testQuestionCountText) <=
        common::NumericValue(s.questionNumberText)) {
        ctx.prompt.Message("这是最后一道题!");
        s.strip.nextEnabled = false;
        return;
    }
    s.strip.status.clear();
    s.strip.nextEnabled = true;
    s.mainQuestionNumber += 1;
    ctx.views.Question().ShowQuestion(s.mainQuestionNumber);
    // The running state is read again once the question has been shown, so the button and the
    // status text match the state at that moment.
    s.strip.nextEnabled = s.TestRunning();
    s.strip.status = s.TestRunning() ? "请答题..." : "未打开...";
}

Status dacp(PapersContext& ctx, int n, const std::string& text) {
    auto& s = ctx.session;
    if (s.paperKey.empty() || n == 0) return Ok();
    // Stored as answer capture stores a typed answer: the sheet, the resume point, the study
    // field and a track row, all or nothing.
    const std::string id = s.QuestionId(n).empty() ? s.currentQuestionId : s.QuestionId(n);
    // The session's current answer changes only after the store succeeds, so a failed write leaves
    // the previous answer in place.
    TRY(papers::StoreAnswer(ctx, n, text, id, {}));
    s.currentAnswer = text;
    return Ok();
}

// Toggles the mark and returns the new value: a stored 1 becomes "0", and anything else, including
// a missing row, becomes "1". The resume point and the mark are written together.
Result<std::string> ZjsjUpdateBj(PapersContext& ctx, int n) {
    auto& s = ctx.session;
    const std::string id = s.QuestionId(n);
    const double mark = common::NumericValue(papers::GetQuestionStudyField(
        ctx, s.currentQuestionSubject, id, papers::StudyField::biaoji));
    const std::string value = mark == 1 ? "0" : "1";
    TRY(platform::db::Transact(ctx.work(), [&](platform::db::Database&) -> Status {
        TRY(Zjsjupdate(ctx, n));
        return papers::SetQuestionStudyField(ctx, s.currentQuestionSubject, id,
                                             papers::StudyField::biaoji, value);
    }));
    return value;
}

// The subject comes from the current question but the id from n, so n must be a question of that
// subject. An error in the note also undoes the resume point.
Status ZjsjUpdatePz(PapersContext& ctx, int n, const std::string& text) {
    auto& s = ctx.session;
    return platform::db::Transact(ctx.work(), [&](platform::db::Database&) -> Status {
        TRY(Zjsjupdate(ctx, n));
        return papers::SetQuestionStudyField(ctx, s.currentQuestionSubject, s.QuestionId(n),
                                             papers::StudyField::bj, text);
    });
}

void buttjj_Click(PapersContext& ctx) {
    ctx.views.HandIn().HandIn(0);
}

// Changes session state only: answers already stored and an open study period stay as they are.
void AbandonTest(PapersContext& ctx) {
    auto& s = ctx.session;
    if (!s.TestRunning()) return;
    s.strip.handInEnabled = false;
    s.strip.startEnabled = true;
    s.strip.paperChoiceEnabled = true;
    papers::StopExamClock(s);
    s.strip.status = "已放弃！";
}

// Each question shown restarts the stint, but an open study period keeps its start: going from
// question 3 to 4 resets the stint time and number only.
void QuestionShown(PapersContext& ctx, int n) {
    auto& s = ctx.session;
    papers::OpenStudyPeriodIfClosed(ctx);
    s.questionStintStart = ctx.clock.Now();
    s.questionStintNumber = std::to_string(n);
    // The clock counts only while a test runs.
    if (s.TestRunning()) papers::StartExamClock(s);
}

}  // namespace tavlen::papers
