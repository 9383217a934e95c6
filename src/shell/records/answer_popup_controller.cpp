/*
 * Writes the answer popup for the question on screen: the answer line, explanation, textbook page
 * and paper name from Text, then the answer history. Form_Load reads the question a second time,
 * because the history is looked up by the row's own kind and id. A question that cannot be read
 * leaves both parts empty, and the page is written all the same.
 */
#include "shell/records/answer_popup_controller.h"

#include "common/database/bank_store.h"
#include "common/database/databases.h"
#include "common/util/numeric_value.h"
#include "pages/page_text.h"
#include "pages/page_writers.h"
#include "papers/question_id.h"
#include "papers/study_records.h"
#include "platform/text/html_escape.h"
#include "platform/ui/failure_report.h"

namespace tavlen::shell {

std::string Frmdajs::Text() {
    const auto& s = ctx_.session;
    const auto id = papers::BankQuestionId(s.questionId);
    if (!id) return "";
    auto row = common::ReadBankQuestion(ctx_.bank(), *id);
    if (!row || !*row) return "";
    const platform::db::Row& r = **row;
    // The kind's class decides where the answer is: subjective questions hold it encoded in 选项A,
    // the others hold it readable in 正确项.
    const bool subjective = common::GetKindClass(ctx_.bank(), s.questionKind) == "主观题";
    const std::string answer =
        papers::NormalizeJudgeAnswer(subjective ? codec_.Decode(r["选项A"]) : r["正确项"].asText());
    const std::string explanation = r["答案解释"].asText();
    // A missing page number is treated like 0, and 0 means that no page is shown.
    const std::string page = r["页码"].isNull() ? "0" : r["页码"].asText();
    const bool paged = common::NumericValue(page) != 0;
    std::string t = "『参考答案：" + answer + "』『Tavlen系统：" +
                    platform::text::HtmlEscape(s.cardNumber) + " 题号：" + r["标识"].asText();
    if (paged || !explanation.empty()) {
        t += "』<br>";
        // The three spaces only separate the explanation from a page number that follows it.
        if (!explanation.empty()) t += "答案解释：" + explanation + (paged ? "   " : "");
        if (paged) t += "教材页码：第 " + page + " 页";
        t += "<br><br>";
    } else {
        t += "』<br><br>";
    }
    return t + "当前试卷：" + platform::text::HtmlEscape(s.paperName);
}

void Frmdajs::Form_Load(platform::browser::PageBrowser& webBrowser1, const pages::PageLook& look,
                        const std::string& pageScript) {
    const std::string head = "<head><SCRIPT language=JavaScript>" + pageScript + "</SCRIPT></head>";
    webBrowser1.Navigate("about:blank");
    const std::string text = Text();
    std::string track;
    // An unusable question id is looked up as -1, so the one test below covers both a bad id and a
    // missing row. This relies on no bank row having that id.
    auto id = common::ReadBankQuestion(
        ctx_.bank(), papers::BankQuestionId(ctx_.session.questionId).value_or(-1));
    if (id && *id) {
        auto history = papers::BuildAnswerHistoryHtml(ctx_, (**id)["题型"].asText(),
                                                      (**id)["标识"].asText(), 0);
        // A failed history is reported to the user and leaves track empty; the rest of the popup
        // still appears.
        if (platform::ui::ReportFailure(ctx_.prompt, ctx_.log, history,
                                        papers::kTrackFailedMessage))
            track = pages::WrapInFont(look, *history);
    }
    pages::WriteQuestionPageWithHead(webBrowser1, look, text, head, track);
}

}  // namespace tavlen::shell
