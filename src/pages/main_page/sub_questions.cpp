// The sub-questions of compound questions on the main test page and their explanation block.
#include "pages/main_page/sub_questions.h"

#include "common/database/databases.h"
#include "common/util/text_chars.h"
#include "common/util/text_search.h"
#include "pages/answer_list.h"
#include "pages/bank_text_html.h"
#include "pages/html_text.h"
#include "pages/option_input_type.h"
#include "pages/page_element_contract.h"
#include "pages/page_parts.h"
#include "pages/page_text.h"
#include "pages/question_kinds.h"

namespace tavlen::pages {

namespace k = kinds;
using namespace parts;
using pages::BuildSegmentsFont;
using pages::WrapInFont;

// Builds the markup of all sub-questions of one parent. The i-th entry of given belongs to the
// i-th row, so the order by 标识 must match the order in which answers are stored. A failed read
// gives an empty string. given is changed for the caller as well, see the padding below.
std::string ZiTi(const SubQuestionSource& source, std::int64_t parentId,
                 const std::string& parentKind, int n, int s, std::string& given) {
    const PageLook& look = source.look;
    auto rows = source.bank.Query(
        "select 标识, 单多判, 题目, 选项A, 选项B, 选项C, 选项D, 选项E, 正确项, 答案解释, 页码 "
        "from tklrzb where 父标识 = ? order by 标识",
        {parentId});
    if (!rows) return {};
    const int c = static_cast<int>(rows->size());
    const bool b1 = parentKind == k::kB1;
    // An answer text without a comma has no list form yet, so 20 commas are appended: "" turns
    // into commas alone, and "A" keeps its letter in the first place. A text such as "A,C" is left
    // as it is.
    if (given.find(',') == std::string::npos) given += std::string(20, ',');
    const std::vector<std::string> answers = SplitAnswerList(given);
    const std::string num = std::to_string(n);
    std::string explanations;
    std::string out;

    for (int i = 1; i <= c; ++i) {
        const platform::db::Row& row = (*rows)[static_cast<size_t>(i) - 1];
        const bool last = i == c;
        // A sub-question beyond the end of the list counts as unanswered instead of reading past
        // the vector.
        std::string g = static_cast<size_t>(i) <= answers.size() ? answers[i - 1] : std::string();
        const std::string x = ExplanationText(row["答案解释"], row["页码"]);
        const std::string kind = row["单多判"].asText();
        const std::string key = row["正确项"].asText();
        const std::string item = std::to_string(i);
        const std::string stem = BuildSegmentsFont(
            look, " (" + item + ")、" + DecodeBankHtml(source.codec, row["题目"]));
        const bool objective = common::GetKindClass(source.bank, kind) == k::kObjectiveClass;
        // Used for the picture's id and in the script calls of the inputs and the drop-down, so
        // that a choice refers to the mark of its own sub-question. It is built from s, for which
        // QuestionBlock passes the same number as for n.
        const std::string markNumber = contract::SubAnswerMarkNumber(s, i);

        // A B1 sub-question answers in its drop-down; the review shows its option labels
        // beside the inline answers.
        const bool labelsOnly = objective && b1 && source.review && source.options.autoShow;
        std::string options;  // O
        std::string mark;     // m
        std::string reference;
        if (objective) {
            options = stem;
            // Skipped for B1 unless the labels are wanted; in that case the inputs are written
            // too, but hidden, so only their labels can be seen.
            if (!b1 || labelsOnly) {
                for (char letter : kLetters) {
                    platform::db::Value v = row[std::string("选项") + letter];
                    // A null option is left out for any letter. An option E that is present but
                    // empty is dropped on the main page only; the review still lists it.
                    if (v.isNull()) continue;
                    std::string text = DecodeBankHtml(source.codec, v);
                    if (letter == 'E' && text.empty() && !source.review) continue;
                    std::string type = pages::GetOptionInputType(g, kind, letter);
                    std::string id = contract::OptionInputId(i, letter, n);
                    // For option C of sub-question 2 the main page sends ct.getc(2). The review
                    // sends ct.getziti_xh(2) and then ct.getziti(3); the second names only the
                    // letter, so the sub-question has to be announced first.
                    std::string command =
                        source.review
                            ? Send("ct.getziti_xh(" + item + ")") +
                                  Send("ct.getziti(" + std::to_string(letter - 'A' + 1) + ")")
                            : Send("ct.get" +
                                   std::string(1, static_cast<char>(letter - 'A' + 'a')) + "(" +
                                   item + ")");
                    // The group name depends on i, which keeps radio buttons of different
                    // sub-questions from clearing each other. The script receives that name as
                    // part of 'ksda'+this.name.
                    options += "<br><input type=" + InputTypeAttr(type) + " id=" + QuoteAttr(id) +
                               " name=" + contract::OptionGroupName(i) + " value='" + letter + "'" +
                               (labelsOnly ? " style='display:none'" : "") + " onclick=\"" +
                               command + "abc(this,'ksda'+this.name);doselecttp(" + markNumber +
                               "," + JsQuoted(key) + ",this);\"><label for=" + QuoteAttr(id) + ">" +
                               BuildSegmentsFont(look, " " + std::string(1, letter) + "、") +
                               BuildSegmentsFont(look, text) + "</label>";
                }
            }
            const char* picture = g.empty()  ? "skin/public/wz.gif"
                                  : g == key ? "skin/public/tick.gif"
                                             : "skin/public/cross.gif";
            mark = "<img src=" + Picture(look, picture) +
                   " border=0 alt='' id=" + contract::ImageId(markNumber) + ">";
        } else {
            mark = "主观题";
            // As with a single subjective question, the reference answer is stored in 选项A and is
            // already markup, so it is not escaped.
            reference = BuildSegmentsFont(look, DecodeBankHtml(source.codec, row["选项A"]));
            options = stem + "<br>";
        }

        const std::string givenSpan =
            "『考生答案』<span id=" + QuoteAttr(contract::SubGivenAnswerId(i)) + ">" +
            HtmlEscape(g) + "</span>";
        const std::string markSpan =
            "『正误情况』<span id=" + QuoteAttr(contract::kMark) + ">" + mark + "</span>";
        std::string answerPart;  // the inline answer (Check2 ticked)
        std::string foldCell;    // the cell of the fold-out (Check2 not ticked)
        if (objective) {
            answerPart = "<span>" + WrapInFont(look, "『正确答案』") + "</span><span>" +
                         BuildSegmentsFont(look, HtmlEscape(key)) +
                         WrapInFont(look, givenSpan + markSpan) + "</span>";
            foldCell = "<td>" +
                       WrapInFont(look, "『正确答案』" + HtmlEscape(key) + givenSpan + markSpan) +
                       "</td>";
        } else {
            answerPart = "<span>" + WrapInFont(look, "『正确答案』") + reference + "</span>" +
                         WrapInFont(look, markSpan);
            foldCell = "<td>" + WrapInFont(look, "『正确答案』") + reference +
                       WrapInFont(look, markSpan) + "</td>";
        }
        // The ids use the sub-question number, for example T2 and Y2, and must differ within the
        // page. The explanation's fold-out has the prefixes TT and YY and so does not collide with
        // them.
        const std::string fold =
            FoldOutPair(look, "T" + item, "Y" + item, "help/tkcsimg/显示答案2.gif",
                        "help/tkcsimg/隐藏答案2.gif", "1", foldCell);
        const std::string descriptor =
            "<div style='display:none;' id=" + QuoteAttr(contract::SubDescriptorId(i)) + ">" +
            HtmlEscape(ItemDescriptor{i, c, kind, n}.Text()) + "</div>";

        if (!row["答案解释"].isNull() && !row["答案解释"].asText().empty())
            explanations += "(" + item + ")" + x + "<br>";
        // Stays empty for all but the last sub-question. The answer box and the explanations
        // belong to the whole group and appear once.
        std::string tail;  // after the last sub-question
        if (last) {
            // The kind of the last sub-question alone decides whether the group gets an answer
            // box.
            if (!b1 && !objective) {
                const std::string save =
                    (source.review ? "txta.Getjd_zt_A3(" : "txta.Getjd_zt(") + num + ")";
                const std::string box = source.review ? std::string(contract::kReviewGroupAnswerBox)
                                                      : contract::GroupAnswerBoxName(n, c);
                // The click first sends ztxh with the last sub-question's number and then the save
                // command. Its return false prevents the form from being submitted in addition.
                // The box is filled with the answer sheet's text for the parent question n.
                tail += "<br><table width=90% align=center><form method=POST action='happ://" +
                        save +
                        "'><input type=submit id=" + QuoteAttr(contract::GroupSaveButtonId(n, c)) +
                        " value=保存答案 onclick=\"" + Send("txta.ztxh(" + item + ")") +
                        Send(save) + "return false;\"></p><textarea " +
                        std::string(kAnswerBoxStyle) + " name=" + QuoteAttr(box) + ">" +
                        HtmlEscape(source.sheetAnswer(n)) + "</textarea></form></table>";
            }
            // Called only now because explanations is complete only after the last row has been
            // added.
            tail += "<br>" + Dajsxs(source, explanations, num, c);
        }

        // Outside B1 the descriptor and the tail follow the closed div. A B1 sub-question has the
        // tail inside its second table, after the answer.
        if (!b1) {
            out += "<div id=" + QuoteAttr(contract::kAnswerBlock) +
                   " style='tskclass'><table width=90% align=center><tr><td>" + options +
                   "</td></tr>";
            if (source.options.autoShow)
                out += "<tr><td>" + answerPart + "</td><td></td></tr></table>";
            else
                out += "</table>" + fold;
            out += "</div>" + descriptor + tail + "<br>";
        } else {
            std::string select =
                "<select name=" + QuoteAttr(contract::DropDownId(i)) +
                " id=" + QuoteAttr(contract::DropDownId(i)) + " onchange=\"" +
                Send((source.review ? "ct.getcombo_fz(" : "ct.getcombo(") + item + ")") +
                "doselecttpb(" + markNumber + "," + JsQuoted(key) + ",this,this.value);\">";
            // The empty entry stands for no answer and is preselected when g is empty. Otherwise
            // the entry equal to g is selected, so an earlier choice shows again after a new
            // render.
            select +=
                std::string("<option value=''") + (g.empty() ? " selected" : "") + ">答案</option>";
            for (char letter : kLetters) {
                std::string l(1, letter);
                select += "<option value='" + l + "'" + (g == l ? " selected" : "") + ">" + l +
                          "</option>";
            }
            select += "</select>";
            out += "<div id=" + QuoteAttr(contract::kAnswerBlock) +
                   " style='tskclass'><table width=90% align=center><tr><td>" + select +
                   (labelsOnly ? options : stem) +
                   "</td></tr></table><table width=95% align=center><tr><td>" +
                   (source.options.autoShow ? answerPart : fold) + tail +
                   "</td><td></td></tr></table></div>" + descriptor + "<br>";
        }
    }
    return out;
}

// Wraps the collected explanations of a group, n being the parent's number as text and i the count
// of sub-questions. Returns nothing when they hold no text, so no empty frame or button appears.
std::string Dajsxs(const SubQuestionSource& source, const std::string& explanations,
                   const std::string& n, int i) {
    const PageLook& look = source.look;
    if (!common::HasTextContent(explanations)) return {};
    const std::string text = BuildSegmentsFont(look, "『答案解释』" + explanations);
    if (source.options.autoShow) {
        return "<table width=90%  border='1' align=center><tr><td><span>" + text +
               "</span></td></tr></table><br>";
    }
    // Parent number and count together form the id: question 7 with 3 sub-questions gives TT7_3
    // and YY7_3.
    const std::string id = std::string(common::textchars::TrimBlanks(n)) + "_" + std::to_string(i);
    return FoldOutPair(look, "TT" + id, "YY" + id, "help/tkcsimg/答案解释.gif",
                       "help/tkcsimg/隐藏解释.gif", "1", "<td><span>" + text + "</span></td>");
}

}  // namespace tavlen::pages
