#include "papers/answer_store.h"

#include "papers/study_records.h"
#include "papers/study_time.h"
#include "papers/test_run.h"

namespace tavlen::papers {

Status StoreAnswer(PapersContext& ctx, int n, const std::string& answer,
                   const std::string& questionId, AnswerStoreOptions options) {
    TestSession& s = ctx.session;
    TRY(db::Transact(ctx.work(), [&](db::Database& work) -> Status {
        TRY(work.Execute("UPDATE 输入表 SET 正确项 = ? WHERE 卷号 = ? AND 题号 = ?",
                         {answer, s.paperKey, n}));
        TRY(frmMain::Zjsjupdate(ctx, n, answer));
        TRY(modpublic::SetQuestionStudyField(ctx, s.currentQuestionSubject, questionId,
                                             StudyField::ksda, answer));
        if (options.track)
            TRY(modpublic::RecordAnswer(ctx, s.currentQuestionSubject, questionId, answer));
        return Ok();
    }));
    if (options.track) s.trackedAnswer = answer;
    if (options.practice) {
        s.questionStintStart = ctx.clock.Now();
        OpenStudyPeriodIfClosed(ctx);
    }
    return Ok();
}

}  // namespace tavlen::papers
