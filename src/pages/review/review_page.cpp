/*
 * Has the embedded test page build one question, writes the result to the browser and then starts
 * the timing of that question. A failed count, an own number that is too high or a failed build
 * ends the call before the write, so a stint is stamped only for a page that was written.
 */
#include "pages/review/review_page.h"

#include "common/util/wait_seconds.h"
#include "papers/study_time.h"
#include "platform/whole_number.h"

namespace tavlen::pages {

ReviewPage::ReviewPage(papers::PapersContext& ctx, DisplaySettings& display, PageScript& script,
                       const common::BankTextCodec& codec, platform::browser::PageBrowser& browser,
                       const AnswerShowOptions& options, QuestionCheck& check,
                       platform::ui::EventPump& pump)
    : ctx_(ctx),
      browser_(browser),
      pump_(pump),
      page_(ctx, display, script, codec, browser, options, check, pump, PageVariant::Review) {}

void ReviewPage::infoToWeb_zwb5(int starta, int sl) {
    papers::TestSession& s = ctx_.session;
    if (sl < 1) sl = 1;
    auto count = ctx_.work().QueryValue("select count(*) from 输入表");
    if (!count) {
        ctx_.log.Write("answer sheet unreadable", count.error());
        return;
    }
    const int rows = *count ? ClampInteger<int>((*count)->asInt(), 0, 1 << 20) : 0;
    if (ownNumber_ == 0) ownNumber_ = 1;
    // With 20 rows and sl 1 the limit is 21, so 22 becomes 21 and this call writes no page.
    if (ownNumber_ > rows / sl + 1) {
        ownNumber_ -= 1;
        return;
    }
    // BuildQuestionPage counts from 0, starta from 1.
    auto page = page_.BuildQuestionPage(starta - 1);
    if (!page) return;
    browser_.WritePage(*page);
    papers::OpenStudyPeriodIfClosed(ctx_);
    s.questionStintStart = ctx_.clock.Now();
    s.questionStintNumber = std::to_string(starta);
    if (rendered_) rendered_();
    common::WaitSeconds(1, ctx_.clock, pump_);
}

}  // namespace tavlen::pages
