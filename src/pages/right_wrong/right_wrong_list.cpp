/*
 * Turns the rows of zwb that the current filter selects into an HTML page and writes it to the
 * browser. The button handlers only set the filter or page number in state_ and call
 * infoToWeb_zwb, which counts the rows, corrects the page number and passes a row offset to
 * BuildPage. BuildPage queries with the same condition and makes one block per row, taking stem,
 * options and explanation from the bank database. The view learns of changes to state_ through the
 * callback behind Changed.
 */
#include "pages/right_wrong/right_wrong_list.h"

#include <array>
#include <utility>

#include "common/database/databases.h"
#include "common/util/numeric_value.h"
#include "pages/bank_text_html.h"
#include "pages/html_text.h"
#include "pages/option_input_type.h"
#include "pages/page_parts.h"
#include "pages/page_text.h"
#include "pages/question_kinds.h"
#include "pages/sub_question_texts.h"
#include "platform/whole_number.h"

namespace tavlen::pages {
namespace {

// Filter text and the zwb condition it selects; the conditions are fixed texts.
constexpr std::array<std::pair<const char*, const char*>, 6> kFilterConditions = {{
    {"回答正确的题目", "正误情况 = '正确'"},
    {"回答错误的题目", "正误情况 = '错误'"},
    {"全部测试的题目", "正误情况 <> '1'"},
    {"已标记的题目", "标记 <> 0"},
    {"未标记的题目", "标记 = 0"},
    {"未做的题目", "正误情况 = '未做'"},
}};

// The result is joined into the SQL text, so the filter itself must never be used there. It is
// only compared with the table, and an unknown one gives nullptr, which has to be checked before a
// query is built.
const char* ConditionOf(const std::string& filter) {
    for (const auto& [text, condition] : kFilterConditions)
        if (filter == text) return condition;
    return nullptr;
}

// n / size rounded up.
int PagesOf(int n, int size) {
    // For example 45 rows at 20 a page give 64 / 20 = 3, and no rows give 19 / 20 = 0.
    return size > 0 ? (n + size - 1) / size : 0;
}

constexpr const char* kTable =
    "<table cellspacing=1 cellpadding=0 width=100% align=center bgcolor=#0099ff border=0>";

// extra is placed directly behind the preceding attribute, so it must begin with a space.
std::string Label(const std::string& text, const std::string& extra = "") {
    return "<td bgcolor=#9dd7fd width=80" + extra + "><div class=STYLE5>" + text + "</div></td>";
}
// html is inserted as it stands, so any escaping has to be done by the caller.
std::string Value(const std::string& html, const std::string& extra = "") {
    return "<td bgcolor=#ffffff" + extra + "><div class=STYLE5>" + html + "</div></td>";
}

// The links that Block writes call displaySubs with the id of their fold, so the blocks work only
// behind this head. A visible fold is hidden again, a hidden one is shown.
std::string PageHead() {
    return std::string(
               "<html><body topmargin=0 leftmargin=0 rightmargin=0 bottommargin=0 "
               "onkeydown='if (event.ctrlKey||event.altKey||event.shiftKey){event.keyCode=37;"
               "event.returnValue=false;}' onSelectStart='return(false)' "
               "oncontextmenu='return(false)' oncopy='return false;' oncut='return false;' >") +
           "<style>.STYLE5{font-size:12px}</style>"
           "<style>@media print{body{display:none}}</style>"
           "<style>.para{font-family:Verdana,Arial,sans-serif;font-size:10pt}"
           "a.headings:link{color:black;text-decoration:underline;font-size:10px;"
           "font-family:Verdana}"
           "a.headings:visited{color:#aa6611;font-size:10px;font-family:Verdana}"
           "a.headings:hover{color:#ff9933;text-decoration:none;font-size:10px;"
           "font-family:Verdana}"
           "a.headings:active{color:#0000ff;font-size:10px;font-family:Verdana}</style>"
           "<script>var subs_array=new Array();"
           "function displaySubs(the_sub){var e=document.getElementById(the_sub);if(!e)return;"
           "if(e.style.display==''){e.style.display='none';return;}"
           "for(var i=0;i<subs_array.length;i++){var o=document.getElementById(subs_array[i]);"
           "if(o)o.style.display='none';}e.style.display='';}</script>";
}

}  // namespace

// The names are copied once, on first use, from the table that ConditionOf searches, so each
// filter offered has a condition.
const std::vector<std::string>& RightWrongFilters() {
    static const std::vector<std::string> filters = [] {
        std::vector<std::string> v;
        for (const auto& f : kFilterConditions) v.emplace_back(f.first);
        return v;
    }();
    return filters;
}

// The databases, codec, display settings and browser are kept by reference and must outlive the
// list.
RightWrongList::RightWrongList(platform::db::Database& work, platform::db::Database& bank,
                               const common::BankTextCodec& codec, DisplaySettings& display,
                               platform::browser::PageBrowser& browser)
    : work_(work), bank_(bank), codec_(codec), display_(display), browser_(browser) {}

// The callback may still be unset, as before SetChanged is called.
void RightWrongList::Changed() {
    if (changed_) changed_();
}

void RightWrongList::ShowRightWrongList(const std::string& filter, int start, int size) {
    state_.filter = filter;
    // Row 21 with size 20 gives 20 / 20 + 1 = page 2. The page is drawn with kRightWrongPageSize,
    // so row start is on it only if the caller counts in pages of that same size.
    state_.page = size > 0 && start > 0 ? (start - 1) / size + 1 : 1;
    infoToWeb_zwb(papers::kRightWrongPageSize);
}

void RightWrongList::ShowStatus(const std::string& text) {
    state_.status = text;
    Changed();
}

void RightWrongList::XPButton7_Click() {
    state_.page = 1;
    infoToWeb_zwb(papers::kRightWrongPageSize);
}

void RightWrongList::XPButton4_Click() {
    // No upper check is made here, because infoToWeb_zwb takes the step back when the new page
    // lies past the rows.
    state_.page += 1;
    infoToWeb_zwb(papers::kRightWrongPageSize);
}

void RightWrongList::XPButton5_Click() {
    state_.page = std::max(1, state_.page - 1);
    infoToWeb_zwb(papers::kRightWrongPageSize);
}

void RightWrongList::XPButton6_Click() {
    // Counted afresh, so a hand-in since the last page cannot leave a stale last page.
    state_.rowCount = Count().value_or(0);
    // Without rows this gives page 0, with which infoToWeb_zwb reaches its branch for an empty
    // filter.
    state_.page = PagesOf(state_.rowCount, papers::kRightWrongPageSize);
    infoToWeb_zwb(papers::kRightWrongPageSize);
}

void RightWrongList::Refresh() {
    const int pages = PagesOf(Count().value_or(0), papers::kRightWrongPageSize);
    // The outer max matters when there are no rows: the page count is then 0 and the result is
    // still 1.
    state_.page = std::max(1, std::min(state_.page, pages));
    infoToWeb_zwb(papers::kRightWrongPageSize);
}

void RightWrongList::Combo1_Click(const std::string& filter) {
    state_.filter = filter;
    state_.page = 1;
    // With no rows for the new filter, infoToWeb_zwb returns from page 1 without touching the
    // browser. Blanking first keeps the rows of the previous filter from staying on screen under
    // the new name.
    browser_.Navigate("about:blank");
    infoToWeb_zwb(papers::kRightWrongPageSize);
}

// An unknown filter, a failed query and a missing value all give nullopt, which the callers here
// treat as 0 rows.
std::optional<int> RightWrongList::Count() {
    const char* condition = ConditionOf(state_.filter);
    if (!condition) return std::nullopt;
    auto v = work_.QueryValue(std::string("select count(*) from zwb where ") + condition);
    if (!v || !*v) return std::nullopt;
    return ClampInteger<int>((*v)->asInt());
}

void RightWrongList::infoToWeb_zwb(int size) {
    if (size <= 0) return;
    const int total = Count().value_or(0);
    state_.rowCount = total;
    // This bound is one page too generous when the rows fill their pages exactly. With 45 rows
    // page 4 is stopped here, as 45 / 20 + 1 = 3, but with 40 rows page 3 passes and is caught by
    // the offset test below.
    if (state_.page > total / size + 1) {
        state_.page -= 1;
        Changed();
        return;
    }
    // A page below 1 is left by an empty filter; rows that have come since start at page 1.
    if (state_.page < 1 && total > 0) state_.page = 1;
    const int s = (state_.page - 1) * size;
    // With 40 rows and page 3 the offset is 40, so the page goes back to 2 and the browser keeps
    // what it shows. With no rows page 1 goes back to 0.
    if (s >= total && state_.page >= 1) {
        state_.page -= 1;
        state_.status = kNoRightWrongRows;
        Changed();
        return;
    }
    // Only a page below 1 gets this far without rows, since the offset test has already returned
    // for the others.
    if (total == 0) {
        state_.status = "提示：没有查询到[" + state_.filter + "]";
        browser_.Navigate("about:blank");
        Changed();
        return;
    }
    // A short list counts as one page of its own length: 5 rows give a size of 5 and PagesOf(5, 5)
    // = 1 in the status text.
    const int pageSize = std::min(size, total);
    if (progress_.begin) progress_.begin(pageSize);
    std::string page = BuildPage(s, pageSize, total);
    if (progress_.end) progress_.end();
    browser_.WritePage(page);
    state_.status = "正误明细情况显示完毕!(" + std::to_string(pageSize) + "题/页,第" +
                    std::to_string(state_.page) + "页,共" +
                    std::to_string(PagesOf(total, pageSize)) + "页)";
    Changed();
}

// An unknown filter or a failed query gives a page with the head and closing tags but no blocks.
std::string RightWrongList::BuildPage(int s, int size, int total) {
    std::string page = PageHead();
    const char* condition = ConditionOf(state_.filter);
    if (condition) {
        // Only the fixed condition is joined into the text, while limit and offset are bound. With
        // 45 rows and s = 40 the limit is min(20, 5) = 5.
        auto rows = work_.Query(
            std::string("select 题号, 标识, 单多判, 正确项, 选择项, 正误情况, 标记, 试卷 from zwb "
                        "where ") +
                condition + " order by 题号 limit ? offset ?",
            {std::min(size, total - s), s});
        if (rows) {
            int g = 0;
            for (const platform::db::Row& r : *rows) {
                // Block gets the index from 0 as its fold id, and the progress callback then gets
                // the number of rows done, from 1.
                page += Block(r, g++);
                if (progress_.row) progress_.row(g);
            }
        }
    }
    return page + "</body></html>";
}

// Joins one zwb row with its bank question. If the bank row can't be read, stem and options come
// out empty, but the answer, key and mark are still shown because they are taken from zwb.
std::string RightWrongList::Block(const platform::db::Row& r, int g) {
    const PageLook look = display_.Look();
    const std::string id = r["标识"].asText();
    const std::string kind = r["单多判"].asText();
    const std::string verdict = r["正误情况"].asText();
    auto bankRows = bank_.Query(
        "select 题目, 选项A, 选项B, 选项C, 选项D, 选项E, 答案解释 from 题库表 where 标识 = ?",
        {parts::IdValue(id)});
    std::optional<platform::db::Row> b;
    if (bankRows && !bankRows->empty()) b = bankRows->front();
    auto text = [&](const char* column) {
        return b ? DecodeBankHtml(codec_, (*b)[column]) : std::string();
    };
    const std::int64_t bankId = ClampToWhole<std::int64_t>(common::NumericValue(id));
    const bool hasSubs = common::CountSubQuestions(bank_, bankId) != 0;
    // The class of the first sub-question decides for the whole group. It governs the key, the
    // candidate's answer and the mark alike, so these three places must use the same flag.
    const bool subjectiveGroup =
        hasSubs &&
        common::GetFirstSubQuestionClass(bank_, bankId).value_or("") == kinds::kSubjectiveClass;

    std::string out = "<br><div>";
    // Kind, number and stem.
    std::string stem = text("题目");
    if (hasSubs)
        stem = "(共用题干)" + stem + "<br>" + pages::BuildSubQuestionsText(bank_, codec_, id);
    out += std::string(kTable) + "<tr>" + Label("题型/题号", " align=center height=18") +
           Value("<b>(" + HtmlEscape(kind) + ")第" + HtmlEscape(r["题号"].asText()) + "题</b>",
                 " align=center height=24 width=80") +
           Label("题目") +
           Value("<p align=left>" + pages::BuildSegmentsPagePlain(look, stem) + "</p>") +
           "</tr></table>";
    // Options.
    const bool objective = common::GetKindClass(bank_, kind) == kinds::kObjectiveClass;
    // Empty options are skipped. For a kind that isn't objective, 选项A holds the answer text and is
    // labelled accordingly.
    for (char letter : parts::kLetters) {
        std::string option = text((std::string("选项") + letter).c_str());
        if (option.empty()) continue;
        std::string label =
            letter == 'A' && !objective ? std::string("答案") : std::string("选项") + letter;
        out += std::string(kTable) + "<tr>" + Label(label) +
               Value("<p align=left>" + pages::BuildSegmentsPagePlain(look, option) + "</p>") +
               "</tr></table>";
    }
    // The answers.
    std::string given = r["选择项"].asText();
    std::string key;
    if (!r["正确项"].isNull())
        key = HtmlEscape(pages::FormatAnswerList(r["正确项"].asText(), given, "zqda"));
    // The order counts, since a later assignment replaces an earlier one: T and F become the
    // option letters A and B, a subjective group then takes the texts of its sub-questions, and a
    // verdict of 主观题 finally puts 详情 in place of either.
    if (key == "T") key = "A";
    if (key == "F") key = "B";
    if (subjectiveGroup) key = pages::BuildSubjectiveAnswersText(bank_, codec_, id);
    if (verdict == kinds::kSubjectiveClass) key = "详情";
    if (!key.empty()) {
        const std::string explanation = b ? (*b)["答案解释"].asText() : std::string();
        const std::string foldId = std::to_string(g);
        std::string link, fold;
        // The key is a link in both cases. With an explanation it also has an href, and its return
        // false stops the browser from following it.
        if (explanation.empty()) {
            link = "<a onclick=\"displaySubs('" + foldId + "')\">" + key + "</a>";
            fold = "<div class=STYLE5 id=" + QuoteAttr(foldId) + " style='display:none'></div>";
        } else {
            link = "<a href='javascript:void(0)' onclick=\"displaySubs('" + foldId +
                   "');return false;\">" + key + "</a>";
            // The explanation is taken from the row as text and cleaned here, whereas stem and
            // options pass through DecodeBankHtml.
            fold = "<div class=STYLE5 id=" + QuoteAttr(foldId) +
                   " style='display:none' align=left><br>" +
                   pages::BuildSegmentsPagePlain(look, SanitizeBankHtml(explanation)) + "</div>";
        }
        std::string givenCell;
        if (subjectiveGroup) {
            givenCell = HtmlEscape(r["选择项"].asText());
        } else {
            // 选择项 is read again so that this call works on its own copy, whatever the call for the
            // key did to given.
            std::string g2 = r["选择项"].asText();
            givenCell = HtmlEscape(pages::FormatAnswerList(r["正确项"].asText(), g2, "ksda"));
        }
        if (givenCell.empty() || givenCell == "未做") givenCell = "未做";
        std::string mark;
        const std::string alt = QuoteAttr(r["试卷"].asText());
        // The group test comes first, so the stored verdict isn't used for a subjective group. A
        // verdict that is neither 错误 nor 正确, such as 未做, is printed as text.
        if (subjectiveGroup) {
            mark = "主观题";
        } else if (verdict == "错误") {
            mark =
                "<img src=" + QuoteAttr(AppAddress(look, "skin/cross.gif")) + " alt=" + alt + ">";
        } else if (verdict == "正确") {
            mark = "<img src=" + QuoteAttr(AppAddress(look, "skin/tick.gif")) + " alt=" + alt + ">";
        } else {
            mark = HtmlEscape(verdict);
        }
        out += std::string(kTable) + "<tr>" + Label("答案") + Value(link + fold) +
               Label("考生答案") + Value(givenCell, " align=center") + Label("正误") +
               Value(mark, " align=center") + "</tr>";
    } else {
        out += std::string(kTable) + "<tbody><tr>";
    }
    out += "</tr></tbody></table></div>";
    return out;
}

}  // namespace tavlen::pages
