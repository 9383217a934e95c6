/*
 * Saves one answer to the sheet, the resume point, the study field and the optional track in one
 * transaction on the work database, and touches the session only once that has succeeded.
 */
#include "papers/answer_store.h"

#include "common/remote_sql/server_date.h"
#include "papers/study_records.h"
#include "papers/study_time.h"

namespace tavlen::papers {

Status StoreResumePoint(PapersContext& ctx, int n) {
    // The number is stored as text, so question 12 becomes "12". The row is found by
    // recentPaperKey, while the sheet row in StoreAnswer is found by paperKey.
    TRY(ctx.work().Execute("UPDATE 最近试卷表 SET 正确率 = ? WHERE 试卷名称 = ?",
                           {std::to_string(n), ctx.session.recentPaperKey}));
    return Ok();
}

Status StoreAnswer(PapersContext& ctx, int n, const std::string& answer,
                   const std::string& questionId, AnswerStoreOptions options) {
    TestSession& s = ctx.session;
    // The track's time is read first: the transaction never waits on the server.
    const std::string serverTime =
        options.track ? common::GetServerDate(ctx.serverClock) : std::string();
    TRY(platform::db::Transact(ctx.work(), [&](platform::db::Database& work) -> Status {
        TRY(work.Execute("UPDATE 输入表 SET 正确项 = ? WHERE 卷号 = ? AND 题号 = ?",
                         {answer, s.paperKey, n}));
        TRY(StoreResumePoint(ctx, n));
        TRY(papers::SetQuestionStudyField(ctx, s.currentQuestionSubject, questionId,
                                          StudyField::ksda, answer));
        if (options.track)
            TRY(papers::RecordAnswerAt(ctx, s.currentQuestionSubject, questionId, answer,
                                       serverTime));
        return Ok();
    }));
    // Set after the transaction, so a failed save leaves the previous tracked answer in place.
    if (options.track) s.trackedAnswer = answer;
    if (options.practice) {
        // The next question's time counts from this moment.
        s.questionStintStart = ctx.clock.Now();
        OpenStudyPeriodIfClosed(ctx);
    }
    return Ok();
}

}  // namespace tavlen::papers
