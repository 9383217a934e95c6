/*
 * Loads a question's rating into the dialog state and stores the ticks that follow. dqbs must run
 * first: it sets the id that Store writes to and arms one guard per button group, each of which
 * swallows a single tick.
 */
#include "shell/records/rating_controller.h"

#include "common/util/numeric_value.h"
#include "papers/study_records.h"
#include "papers/test_run.h"
#include "platform/ui/failure_report.h"

namespace tavlen::shell {

void Frmxjrd::dqbs(int n) {
    auto& s = ctx_.session;
    bs_ = s.QuestionId(n);
    // Question 0 takes over its id but loads nothing and arms no guard.
    if (n == 0) return;
    auto rating = papers::ReadRating(ctx_.work(), s.cardNumber, bs_);
    if (!rating) ctx_.log.Write("rating not read", rating.error());
    if (!rating || !*rating) return;  // nothing ticked: the first tick counts
    const platform::db::Row& row = **rating;
    // A missing star level counts as 1, a missing essential mark as 0.
    const double xj = row[1].isNull() ? 1 : common::NumericValue(row[1].asText());
    const double jh = row[0].isNull() ? 0 : common::NumericValue(row[0].asText());
    // A guard is armed only for a button the load really ticks; otherwise the candidate's
    // first tick would be dropped.
    state_.star =
        xj >= 1 && xj <= kStarButtons && xj == static_cast<int>(xj) ? static_cast<int>(xj) : 0;
    // A level of 3 arms the guard; 2.5 or 6 gives star 0, so the next tick is stored.
    ignoreStar_ = state_.star != 0;
    state_.essential = jh == 1 ? 1 : 0;
    // Armed without a condition, because one of the two buttons is ticked whatever jh holds.
    ignoreEssential_ = true;
    (void)platform::ui::ReportFailure(ctx_.prompt, ctx_.log, papers::Zjsjupdate(ctx_, n),
                                      kRatingFailedMessage);
}

void Frmxjrd::Store(papers::StudyField f, int value) {
    // Without a question id there is no record to write to.
    if (bs_.empty()) return;
    (void)platform::ui::ReportFailure(
        ctx_.prompt, ctx_.log,
        papers::SetQuestionStudyField(ctx_, ctx_.session.currentQuestionSubject, bs_, f,
                                      std::to_string(value)),
        kRatingFailedMessage);
}

void Frmxjrd::xj_Click(int stars) {
    if (stars < 1 || stars > kStarButtons) return;
    // The state follows a swallowed tick as well; only the storing is skipped.
    state_.star = stars;
    if (ignoreStar_) {
        ignoreStar_ = false;
        return;
    }
    Store(papers::StudyField::xj, stars);
}

void Frmxjrd::Essential_Click(bool essential) {
    state_.essential = essential ? 1 : 0;
    if (ignoreEssential_) {
        ignoreEssential_ = false;
        return;
    }
    Store(papers::StudyField::jh, essential ? 1 : 0);
}

}  // namespace tavlen::shell
