#include "papers/hand_in.h"

#include <optional>
#include <utility>

#include "common/util/date_time_text.h"
#include "common/util/running_flag.h"
#include "papers/current_paper.h"
#include "papers/paper_key.h"
#include "papers/recent_paper_store.h"
#include "papers/result_page.h"
#include "papers/right_wrong_rebuild.h"
#include "papers/right_wrong_table.h"
#include "papers/score_history.h"
#include "papers/study_records.h"
#include "papers/study_time.h"
#include "papers/test_run.h"
#include "platform/ui/failure_report.h"

namespace tavlen::papers {
void MainHandIn::HandIn(int skipQuestion) {
    TestSession& s = ctx_.session;
    if (s.paperKey.empty() || busy_ || !s.TestRunning()) return;

    if (!s.timeLimitReached) {
        if (skipQuestion == 0 && !ctx_.prompt.YesNo(kHandInQuestion, "提示")) return;
        // The clock keeps ticking under the question: the time limit may have handed the
        // test in meanwhile.
        if (busy_ || !s.TestRunning() || s.paperKey.empty()) return;
        CloseStudyPeriod();
    }
    common::RunningFlag busy(busy_);

    // A failure shows the result error alone; its detail goes to the log. The test then goes
    // on: nothing was written.
    auto failed = [&](const Status& st) {
        return !platform::ui::ReportFailure(ctx_.prompt, ctx_.log, st, kResultErrorMessage);
    };
    // A derived paper is restarted as its base paper and scored in the same transaction: a
    // failure leaves the derived paper running, its sheet and recent-paper row as they were.
    std::optional<TestSession> before;
    if (PaperKeyEndsWith(s.paperKey, kWrongWord) || PaperKeyEndsWith(s.paperKey, kUndoneWord))
        before = s;
    Result<ScoreSummary> score = Error{""};
    const Status done =
        platform::db::Transact(ctx_.work(), [&](platform::db::Database& work) -> Status {
            if (before) TRY(RestartBasePaper());
            score = PaperScoring(work, s.paperKey, points_);
            TRY(score);
            TRY(Zwmx());
            return AddScoreRow(*score);
        });
    if (!done && before && s.paperKey != before->paperKey) {
        // The restart's record of the study period may have been sent: the period stays as
        // the restart left it.
        StudyPeriod period = s.studyPeriod;
        s = std::move(*before);
        s.studyPeriod = std::move(period);
        ctx_.views.Question().ShowQuestion(s.mainQuestionNumber);
    }
    if (failed(done)) return;

    StopExamClock(s);
    Gridaa();
    TkcsCjdisp(*score);

    s.strip.startEnabled = true;
    s.strip.handInEnabled = false;
    Gridaa_cjb();
    s.strip.status = "已交卷!";
    s.strip.chooseEnabled = false;
    s.strip.nextEnabled = false;
    s.strip.previousEnabled = false;
}

Status MainHandIn::RestartBasePaper() {
    TestSession& s = ctx_.session;
    const std::string derived = s.paperKey;
    const std::string base = DropLastChars(derived, 5);
    // A base paper that is gone cannot be restarted: the derived paper is then scored as it
    // stands, instead of an empty sheet under the base key.
    auto questions = ctx_.work().Query("SELECT count(*) FROM 测试表 WHERE 卷号 = ?", {base});
    TRY(questions);
    if (questions->empty() || (*questions)[0][0].asInt() == 0) return Ok();
    // The restart must happen whatever window asked for the hand-in: an exam window may still
    // hold PaperViewCurrent, which would make the start a no-op and leave the sheet empty.
    const bool viewCurrent = s.paperViewCurrent;
    s.paperViewCurrent = false;
    papers::SetCurrentPaper(ctx_, base);
    const Status restarted =
        platform::db::Transact(ctx_.work(), [&](platform::db::Database& work) -> Status {
            TRY(papers::DeleteRecentPaper(work, derived));
            return papers::Ksksaa(ctx_);
        });
    s.paperViewCurrent = viewCurrent;
    if (!restarted) papers::SetCurrentPaper(ctx_, derived);
    return restarted;
}

void MainHandIn::CloseStudyPeriod() {
    papers::SendStudyTimeRecord(ctx_, ctx_.session.InstallSerial(), ctx_.session.questionSubject);
}

Status MainHandIn::Zwmx() {
    views_.rightWrongList.ShowStatus(kRightWrongBusyStatus);
    return RebuildRightWrongTable(ctx_.work(), ctx_.bank(), ctx_.session.cardNumber,
                                  ctx_.session.paperKey);
}

void MainHandIn::Gridaa() {
    ctx_.session.mainQuestionNumber = 1;
    views_.rightWrongList.ShowRightWrongList(kAllTestedFilter, 1, kRightWrongPageSize);
}

Status MainHandIn::AddScoreRow(const ScoreSummary& s) {
    return papers::AddScoreRow(ctx_.work(), ctx_.session.questionSubject,
                               common::Format(ctx_.clock.Now()), s);
}

void MainHandIn::TkcsCjdisp(const ScoreSummary& s) {
    const std::string now = common::Format(ctx_.clock.Now());
    const ResultPageFacts facts{ctx_.session.paperName, ctx_.session.paperKey, now.substr(0, 10),
                                now.substr(11), ctx_.appPath};
    views_.resultPage.WritePage(BuildResultPage(s, facts));
    CloseStudyPeriod();
}

void MainHandIn::Gridaa_cjb() {
    Xxjl();
}

void MainHandIn::Xxjl() {
    views_.scoreHistory.Navigate("about:blank");
    views_.scoreHistory.WritePage(BuildScoreHistoryPage(ctx_.work()));
}

int MainHandIn::Ctcz() {
    auto r = papers::Ctcz(ctx_.work(), ctx_.session.paperKey);
    return platform::ui::ReportFailure(ctx_.prompt, ctx_.log, r, kRebuildFailedMessage) ? *r : 0;
}

int MainHandIn::Wzst() {
    auto r = papers::Wzst(ctx_.work(), ctx_.session.paperKey);
    return platform::ui::ReportFailure(ctx_.prompt, ctx_.log, r, kRebuildFailedMessage) ? *r : 0;
}

void MainHandIn::XPButton10_Click() {
    if (!platform::ui::ReportFailure(ctx_.prompt, ctx_.log, ClearScoreHistory(ctx_.work()),
                                     kScoreHistoryClearFailedMessage))
        return;
    Gridaa_cjb();
}

}  // namespace tavlen::papers
