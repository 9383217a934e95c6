// The sub-questions of a compound question on the practice page (frmTkLx.ZiTi) and the
// explanation fold-out after them (frmTkLx.Dajsxs).
#include "common/database/databases.h"
#include "common/util/text_search.h"
#include "pages/answer_list.h"
#include "pages/bank_text_html.h"
#include "pages/html_text.h"
#include "pages/option_input_type.h"
#include "pages/page_element_contract.h"
#include "pages/page_parts.h"
#include "pages/page_text.h"
#include "pages/practice/practice_page.h"
#include "pages/question_kinds.h"

namespace tavlen::pages {

namespace k = kinds;
using namespace parts;

// Builds the HTML of all sub-questions in one pass, pairing the p-th row with the p-th entry of
// the group's answer list, and puts one shared explanation fold-out at the end. B1型题 is answered
// through a drop-down before the stem, other kinds through an input per option.
std::string PracticePage::ZiTi(const Question& q) {
    // The order by 标识 is what gives each row its number p. Answers, element ids and the commands
    // in the page all go by that position, so another order would pair answers with the wrong
    // rows.
    auto rows = ctx_.bank().Query("select * from tklrzb where 父标识 = ? order by 标识 asc",
                                  {IdValue(q.bs)});
    // A failed query gives an empty string, while a question without sub-question rows goes on and
    // still returns the closing line break.
    if (!rows) return "";
    const int n = static_cast<int>(rows->size());
    const bool b1 = q.kind == k::kB1;
    std::string group = q.given;
    // A group answer without a comma is padded with separators, so that it is split as a list. The
    // size check on answers below covers a list shorter than the rows, whose remaining
    // sub-questions count as unanswered.
    if (group.find(',') == std::string::npos) group += ",,,,,,,,,,";
    const std::vector<std::string> answers = SplitAnswerList(group);
    const std::string th = std::to_string(q.th);
    std::string out, explanations;
    for (int p = 1; p <= n; ++p) {
        const platform::db::Row& r = (*rows)[p - 1];
        const std::string ps = std::to_string(p);
        const std::string g = p - 1 < static_cast<int>(answers.size()) ? answers[p - 1] : "";
        const std::string subKind = r["单多判"].asText();
        const std::string key = r["正确项"].asText();
        const std::string x = ExplanationText(r["答案解释"], r["页码"]);
        const std::string stem =
            pages::BuildSegmentsFont(look_, " (" + ps + ")、" + DecodeBankHtml(codec_, r["题目"]));
        const std::string markId =
            contract::ImageId(contract::PracticeSubAnswerMarkNumber(q.th, p));
        const bool objective = KindClass(subKind) == k::kObjectiveClass;
        std::string part = b1 ? "<div id=" + QuoteAttr(contract::kAnswerBlock) + ">" : "";
        std::string mark, cell;
        if (objective) {
            std::string options;
            for (char letter : kLetters) {
                const platform::db::Value v = r[std::string("选项") + letter];
                // A NULL option leaves only a line break and no input. An option that is empty but
                // not NULL still gets its input and letter.
                if (v.isNull()) {
                    options += "<br>";
                    continue;
                }
                // GetOptionInputType works on a fresh copy for each letter, so g keeps the stored
                // answer for the later comparison with the key.
                std::string gi = g;
                const std::string type =
                    b1 ? "hidden" : pages::GetOptionInputType(gi, subKind, letter);
                const std::string id = contract::OptionInputId(p, letter, q.th);
                const char lower = static_cast<char>(letter - 'A' + 'a');
                // The click names the question before the chosen letter. For question 7,
                // sub-question 2, option C it carries ct.getth(7), then ct.getc2(2), then
                // doselecttp(772, ...), where 772 is the digits of 7, 7 and 2 joined as text, not
                // a sum.
                options += "<br><input type=" + InputTypeAttr(type) + " id=" + QuoteAttr(id) +
                           " name=" + contract::PracticeOptionGroupName(q.th, p) + " value='" +
                           letter + "' onclick=\"" + Send("ct.getth(" + th + ")") +
                           Send("ct.get" + std::string(1, lower) + "2(" + ps + ")") +
                           "abc(this,'ksda'+this.name);doselecttp(" + th + th + ps + "," +
                           JsQuoted(key) + ",this);\"><label for=" + QuoteAttr(id) + ">" +
                           pages::BuildSegmentsFont(look_, " " + std::string(1, letter) + "、") +
                           pages::BuildSegmentsFont(look_, DecodeBankHtml(codec_, v)) + "</label>";
            }
            // An empty answer has its own picture, so an unanswered sub-question isn't shown as
            // wrong. Otherwise the answer must equal the key as text, character for character.
            const char* picture = g.empty()  ? "skin/public/wz.gif"
                                  : g == key ? "skin/public/tick.gif"
                                             : "skin/public/cross.gif";
            mark = "<img src=" + Picture(look_, picture) +
                   " border=0 alt='' id=" + QuoteAttr(markId) + ">";
            if (!b1)
                part += "<div id=" + QuoteAttr(contract::kAnswerBlock) +
                        "><table width=90% align=center><tr><td>" + stem + options +
                        "</td></tr></table>";
            cell = "<td bgcolor='FFFFFF' >『正确答案』" + HtmlEscape(key) +
                   "『考生答案』<span id=" + QuoteAttr(contract::PracticeGivenAnswerId(q.th, p)) +
                   ">" + HtmlEscape(g) +
                   "</span>『正误情况』<span id=" + QuoteAttr(contract::PracticeMarkId(q.th)) +
                   ">" + mark + "</span></td>";
        } else {
            mark = "主观题";
            if (!b1)
                part += "<div id=" + QuoteAttr(contract::kAnswerBlock) +
                        "><table width=90% align=center><tr><td>" + stem + "<br></td></tr></table>";
            // A subjective sub-question keeps its model answer in 选项A, so that column is decoded
            // and shown where an objective one shows 正确项.
            cell = "<td bgcolor='FFFFFF' >『正确答案』" + HtmlEscape(codec_.Decode(r["选项A"])) +
                   "『正误情况』<span id=" + QuoteAttr(contract::PracticeMarkId(q.th)) + ">" +
                   mark + "</span></td>";
        }
        // The drop-down starts with an entry of empty value, selected while there is no answer.
        // With g equal to "C" the entry C is selected instead, so a redrawn page shows the stored
        // choice.
        if (b1) {
            const std::string select = contract::PracticeDropDownId(q.th, p);
            part += "<table width=90% align=center><tr><td><select name=" + QuoteAttr(select) +
                    " id=" + QuoteAttr(select) + " onchange=\"" + Send("ct.getth(" + th + ")") +
                    Send("ct.getcombo2(" + ps + ")") + "doselecttpb(" + th + th + ps + "," +
                    JsQuoted(key) + ",this,this.value);\"><option value=''" +
                    (g.empty() ? " selected" : "") + ">答案</option>";
            for (char letter : kLetters) {
                const std::string l(1, letter);
                part += "<option value='" + l + "'" + (g == l ? " selected" : "") + ">" + l +
                        "</option>";
            }
            part += "</select>" + stem + "</td></tr></table>";
        }
        // Both links run the same toggle over the T and Y blocks. For question 7, sub-question 2
        // the blocks are T7_2Child, visible at first, and Y7_2Child, hidden at first, while
        // expandIt is given the names without "Child".
        const std::string fold = th + "_" + ps;
        const std::string toggle = "expandIt(" + JsQuoted("T" + fold) + ");expandIt(" +
                                   JsQuoted("Y" + fold) + ");return false;";
        const std::string link = "<a href='javascript:;' onclick=\"" + toggle + "\">";
        part += "<DIV class=showchild id=" + QuoteAttr("T" + fold + "Child") + ">" + link +
                "<img src=" + Picture(look_, "help/tkcsimg/显示答案.gif") +
                " border=0></a></DIV><DIV class=child id=" + QuoteAttr("Y" + fold + "Child") +
                "> <span><table border=1 class='font1417'><tr><td>&nbsp;</td><td>" + link +
                "<img src=" + Picture(look_, "help/tkcsimg/隐藏答案.gif") +
                " border=0></a></td></tr><tr><td>&nbsp;</td>" + cell + "</tr></table></span></div>";
        // The group has a single text box, written after the last sub-question and only when that
        // one is subjective. The button's click handler runs before the form is submitted, so
        // ct.ztxhlx names the sub-question before Getjd_zt_tklx is requested. A sheet value of 未做
        // gives an empty box, so the marker can't be saved back as an answer.
        if (!b1 && p == n && !objective) {
            part +=
                "<br><table width=90% align=center><form method=POST "
                "action='happ://ct.Getjd_zt_tklx(" +
                th + ")'><input type=submit value=保存答案 onclick=\"" +
                Send("ct.ztxhlx(" + ps + ")") + "\"></p><textarea " + std::string(kAnswerBoxStyle) +
                " name=" + QuoteAttr(contract::GroupAnswerBoxName(q.th, p)) + ">" +
                HtmlEscape(q.sheet == "未做" ? "" : q.sheet) + "</textarea></form></table>";
        }
        part += "<div style='display:none;' id=" +
                QuoteAttr(contract::PracticeSubDescriptorId(q.th, p)) + ">" +
                ItemDescriptor{p, n, subKind, q.th}.Text() + "</div>";
        if (!b1) part += "</div>";
        out += part;
        // The test for NULL is separate because x is also made from 页码, so a non-empty x alone
        // doesn't prove that the row has an explanation.
        if (!r["答案解释"].isNull() && !x.empty()) explanations += "(" + ps + ")" + x + "<br>";
    }
    return out + "<br>" + Dajsxs(explanations, q.th, n);
}

// Wraps the collected explanations in one fold-out, or returns an empty string when they hold no
// text, so no link opens an empty box. The n passed by ZiTi is the number of sub-questions.
std::string PracticePage::Dajsxs(const std::string& explanations, int th, int n) {
    if (!common::HasTextContent(explanations)) return "";
    const std::string id = std::to_string(th) + "_" + std::to_string(n);
    // The doubled letters keep these ids apart from those of the last sub-question. With th 7 and
    // n 3 this pair is TT7_3 and YY7_3, while the answer fold of sub-question 3 uses T7_3 and
    // Y7_3.
    const std::string toggle =
        "expandIt(" + JsQuoted("TT" + id) + ");expandIt(" + JsQuoted("YY" + id) + ");return false;";
    const std::string link = "<a href='javascript:;' onclick=\"" + toggle + "\">";
    return "<DIV class=showchild id=" + QuoteAttr("TT" + id + "Child") + ">" + link +
           "<img src=" + Picture(look_, "help/tkcsimg/答案解释.gif") +
           " border=0></a></DIV><DIV class=child id=" + QuoteAttr("YY" + id + "Child") +
           "><table border=1><tr><td>" + link +
           "<img src=" + Picture(look_, "help/tkcsimg/隐藏解释.gif") +
           " border=0></a></td></tr><tr><td><span>" +
           pages::BuildSegmentsFont(look_, "『答案解释』" + explanations) +
           "</span></td></tr></table></DIV>";
}

}  // namespace tavlen::pages
