/*
 * Produces the answer popup with its own queries on 题库表: Text turns one row into the answer,
 * explanation and page lines, and Form_Load adds the question's history and writes the page.
 * Without a matching row the text and history stay empty, yet the page is still written.
 */
#include "shell/records/frmdajs.h"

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
    // The columns are read by position below, so their order must stay in step with r[0] to r[4].
    // COALESCE turns a missing explanation into an empty text and a missing page into 0, the two
    // values tested as absent.
    auto rows = ctx_.bank().Query(
        "SELECT 选项A, 正确项, COALESCE(答案解释, ''), COALESCE(页码, 0), 标识 FROM 题库表 "
        "WHERE 标识 = ?",
        {*id});
    if (!rows || rows->empty()) return "";
    const db::Row& r = rows->front();
    const bool subjective = modpublic::GetKindClass(ctx_.bank(), s.questionKind) == "主观题";
    // For the subjective class the answer is the encoded text in 选项A; for other kinds it is 正确项 as
    // it stands.
    const std::string answer =
        modpublic::NormalizeJudgeAnswer(subjective ? codec_.Decode(r[0]) : r[1].asText());
    const std::string explanation = r[2].asText();
    const std::string page = r[3].asText();
    const bool paged = NumericValue(page) != 0;
    std::string t = "『参考答案：" + answer + "』『Tavlen系统：" + text::HtmlEscape(s.cardNumber) +
                    " 题号：" + r[4].asText();
    // With neither explanation nor page the middle line is dropped altogether, so no empty line
    // with a label appears.
    if (paged || !explanation.empty()) {
        t += "』<br>";
        if (!explanation.empty()) t += "答案解释：" + explanation + (paged ? "   " : "");
        if (paged) t += "教材页码：第 " + page + " 页";
        t += "<br><br>";
    } else {
        t += "』<br><br>";
    }
    return t + "当前试卷：" + text::HtmlEscape(s.paperName);
}

void Frmdajs::Form_Load(browser::PageBrowser& webBrowser1, const pages::PageLook& look,
                        const std::string& pageScript) {
    const std::string head = "<head><SCRIPT language=JavaScript>" + pageScript + "</SCRIPT></head>";
    webBrowser1.Navigate("about:blank");
    const std::string text = Text();
    std::string track;
    // A question id that cannot be used becomes -1 and is expected to match no row, which spares a
    // separate branch.
    auto id = ctx_.bank().Query("SELECT 题型, 标识 FROM 题库表 WHERE 标识 = ?",
                                {papers::BankQuestionId(ctx_.session.questionId).value_or(-1)});
    if (id && !id->empty()) {
        auto history = modpublic::BuildAnswerHistoryHtml(ctx_, id->front()[0].asText(),
                                                         id->front()[1].asText(), 0);
        // The history is dereferenced only after the failure check has passed; otherwise track
        // stays empty.
        if (ui::ReportFailure(ctx_.prompt, ctx_.log, history, papers::kTrackFailedMessage))
            track = modpublic::WrapInFont(look, *history);
    }
    modpublic::WriteQuestionPageWithHead(webBrowser1, look, text, head, track);
}

}  // namespace tavlen::shell
