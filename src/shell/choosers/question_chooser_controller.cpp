/*
 * Writes two pages from the answer sheet: a list with one row per question, and a description of
 * one question joined from its sheet row and its bank record. Links in the list carry the row's
 * number back as a page command, which leads to thxx2 or xtjr2. Both check it against the current
 * row count before use. The chooser kind decides the command names and which open flag of the
 * session is kept.
 */
#include "shell/choosers/question_chooser_controller.h"

#include "common/database/bank_store.h"
#include "common/database/databases.h"
#include "common/util/file_text.h"
#include "pages/bank_text_html.h"
#include "pages/page_writers.h"
#include "papers/answer_sheet.h"
#include "papers/study_records.h"
#include "platform/text/html_escape.h"
#include "platform/whole_number.h"

namespace tavlen::shell {
namespace {

// A stored option counts as present when it holds more than tabs, character 23 and breaks.
bool Present(const std::string& text) {
    for (char c : text) {
        if (c != '\t' && c != '\x17' && c != '\r' && c != '\n') return true;
    }
    return false;
}

}  // namespace

std::string ListPageOpening(const std::string& appPath) {
    std::string page = "<html><head>";
    // A style file that cannot be read leaves the list unstyled but complete.
    auto style = common::ReadAppTextFile(appPath, "skin/xtcss/xtcssjs.dat");
    if (style.ok()) page += *style;
    return page +
           "</head><body topmargin=0 leftmargin=0 rightmargin=0 bottommargin=0 "
           "onkeydown='if (event.ctrlKey||event.altKey||event.shiftKey){event.keyCode=37;"
           "event.returnValue=false;}' onSelectStart='return(false);' "
           "oncontextmenu='return(false);' oncopy='return false;' oncut='return false;'>";
}

ChooserCommandNames CommandNames(ChooserKind kind) {
    if (kind == ChooserKind::Exam) return {"thxx", "xtjr"};
    return {"thxx2", "xtjr2"};
}

bool QuestionChooser::Form_Load(bool hostBound) {
    if (!hostBound) {
        ctx_.prompt.Message(kChooserHostFailed);
        return false;
    }
    list_.Navigate("about:blank");
    description_.Navigate("about:blank");
    // The list and the first question are written before the open flag is set. With an empty sheet
    // thxx2(1) writes nothing, and the window still opens.
    LoadTable();
    thxx2(1);
    OpenFlag() = true;
    return true;
}

// An unreadable sheet counts as 0 rows, so each question number is then refused.
int QuestionChooser::SheetRows() {
    auto v = papers::CountSheetRows(ctx_.work());
    if (!v) ctx_.log.Write("answer sheet unreadable", v.error());
    return v ? ClampInteger<int>(*v, 0, 1 << 20) : 0;
}

std::string QuestionChooser::ListPage() {
    // Only the Question kind needs a current paper; the Exam kind lists whatever the sheet holds.
    if (kind_ == ChooserKind::Question && ctx_.session.paperKey.empty()) return "";
    const ChooserCommandNames names = CommandNames(kind_);
    auto rows = papers::ReadSheetNumbersAndIds(ctx_.work());
    if (!rows.ok()) return "";
    std::string page = ListPageOpening(ctx_.appPath);
    page +=
        "<table id='rockartists'><thead><tr><th>序号</th> <th  class='stones'>状态</th>"
        "<th class='u2'>标记</th><th class='crue'>操作</th></tr></thead><tbody>";
    const std::string& km = ctx_.session.currentQuestionSubject;
    int i = 0;
    for (const auto& row : *rows) {
        // The number is the row's position from 1, not a stored value, and it is what the links
        // send back.
        const std::string n = std::to_string(++i);
        const std::string bs = row[1].asText();
        // A question is done once its ksda field holds any text, and marked only when biaoji is
        // exactly "1".
        const bool done =
            !papers::GetQuestionStudyField(ctx_, km, bs, papers::StudyField::ksda).empty();
        const bool marked =
            papers::GetQuestionStudyField(ctx_, km, bs, papers::StudyField::biaoji) == "1";
        page += "<tr onclick=\"location.href='happ://ct." + names.describe + "(" + n +
                ")'\"> <th>" + n + " </th><td class='stones'  >" +
                (done ? "<img src='skin/xtcss/2.jpg' alt=''>&nbsp;&nbsp;已做"
                      : "<img src='skin/xtcss/1.jpg' alt=''>&nbsp;&nbsp;未做") +
                "</td><td class='u2'>" +
                (marked ? "<img src='skin/xtcss/icon-check.gif' alt=''>" : "") +
                "</td><td class='crue'><a href='happ://ct." + names.choose + "(" + n +
                ")'>打开</a> </td></tr>";
    }
    page += "</tbody></table></body></html>";
    return page;
}

void QuestionChooser::LoadTable() {
    const std::string page = ListPage();
    if (!page.empty()) list_.WritePage(page);
}

std::string QuestionChooser::Description(int n) {
    if (n < 1 || n > SheetRows()) return "";
    auto sheet = papers::ReadSheetRowOrFirst(ctx_.work(), n);
    if (!sheet.ok() || !*sheet) return "";
    const auto& s = **sheet;
    auto bank = common::ReadBankQuestionOfSubject(ctx_.bank(), s["标识"], s["题型"]);
    if (!bank.ok() || !*bank) return "";
    const auto& q = **bank;
    const std::string kind = q["单多判"].asText();
    static constexpr const char* kTexts[6] = {"题目", "选项A", "选项B", "选项C", "选项D", "选项E"};
    std::string text[6];
    // Decoding comes first because the presence tests below work on the decoded text.
    for (int k = 0; k < 6; ++k) text[k] = pages::DecodeBankHtml(codec_, q[kTexts[k]]);
    const bool hasA = Present(text[1]);
    const bool hasB = Present(text[2]);
    const bool hasE = Present(text[5]);
    // C and D are put out even when empty; only E depends on being present.
    auto options = [&](bool withE) {
        std::string o = "<br><br>A、" + text[1] + "<br>B、" + text[2] + "<br>C、" + text[3] +
                        "<br>D、" + text[4];
        if (withE) o += "<br>E、" + text[5];
        return o;
    };
    std::string body;
    // The rules in order; the last that holds wins.
    if (hasA && hasB) body = text[0] + options(hasE);
    // A 判断题 that has option A or B stored does not get the fixed pair. With both stored, it keeps
    // the body of the rule above.
    if (kind == "判断题" && !hasA && !hasB) body = text[0] + "<br><br>A、正确<br>B、错误";
    if (kind == "A3型题" || kind == "A4型题") body = text[0];
    // This body leaves out the question text. An A3型题 is the reverse: its options, added by the
    // first rule, are dropped again.
    if (kind == "B1型题") body = options(hasE);
    // The class is looked up in the bank and comes last, so it overrides the kinds named above.
    if (common::GetKindClass(ctx_.bank(), kind) == "主观题") body = text[0];
    // When no rule held, the body is empty but this heading still makes the result non-empty, so
    // thxx2 writes a page with the heading alone.
    return "(试题序号：第" + std::to_string(n) + "题，题型：" + platform::text::HtmlEscape(kind) +
           ")<br><br>" + body;
}

void QuestionChooser::thxx2(int n) {
    const std::string page = Description(n);
    // A refused number or a failed read keeps the description already on view.
    if (page.empty()) return;
    pages::WriteQuestionPageMargin5(description_, display_.Look(), page);
}

// A refused number leaves both jumpToQuestion and the open flag untouched. On success the flag is
// cleared here already, before the window unloads; Form_Unload clearing it again does no harm.
bool QuestionChooser::xtjr2(int n) {
    if (n < 1 || n > SheetRows()) return false;
    ctx_.session.jumpToQuestion = n;
    OpenFlag() = false;
    return true;
}

}  // namespace tavlen::shell
