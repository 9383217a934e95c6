/*
 * Turns the figures of a hand-in into one HTML string, appended piece by piece to a single buffer.
 * A heading row comes first, then rows of three cells with names, times, scores and counts, and
 * last the command links with their question counts. The figures arrive ready in ScoreSummary and
 * are only added up, divided and formatted here. The row helper inserts its texts as they are, so
 * BuildResultPage escapes the names and times before it passes them on.
 */
#include "papers/result_page.h"

#include <string_view>

#include "papers/paper_key.h"
#include "papers/result_html.h"

namespace tavlen::papers {
namespace {

constexpr std::string_view kTable =
    "<table cellspacing=1 cellpadding=0 width=100% align=center bgcolor=#0099ff border=0>";
constexpr std::string_view kHeadCell = "<td align=center width=10% bgcolor=#9dd7fd height=18>";
constexpr std::string_view kCell = "<td align=center  bgcolor=#ffffff height=24 width=10%>";

// The text goes in unescaped, which suits the fixed headings passed to it.
void AddHeadCell(std::string& page, std::string_view text) {
    page += kHeadCell;
    page += "<div class=STYLE5 align=center><b>";
    page += text;
    page += "</b></div></td>";
}

// A row of three body cells; the texts are HTML already.
void AddRow(std::string& page, std::string_view a, std::string_view b, std::string_view c) {
    page += "<tr>";
    // The three cells match the three headings; a row with less to show passes "" so that the
    // columns still line up.
    for (std::string_view text : {a, b, c}) {
        page += kCell;
        page += "<div class=STYLE5 align=center>";
        page += text;
        page += "</div></td>";
    }
    page += "</tr>";
}

// score ÷ full × 100 as "0.00%"; "0.00%" for a score of 0.
std::string Rate(double score, double full) {
    // The test on full keeps a full mark of 0 from being used as a divisor. A score of 7.5 out of
    // 20 gives 0.375 × 100, shown as "37.50%".
    return (score == 0 || full == 0 ? std::string("0.00") : FormatFixed2(score / full * 100)) + "%";
}

std::string Count(std::string_view label, int n) {
    return std::string(label) + std::to_string(n);
}

// The count stands in an anchor without href, so only the text after it can be clicked. The
// command ends up inside a single-quoted attribute and must therefore hold no apostrophe.
std::string CommandLink(int count, std::string_view command, std::string_view text) {
    return "<a class=funBtn>(" + std::to_string(count) + ")</a><a class=funBtn1 href='happ://ct." +
           std::string(command) + "'>" + std::string(text) + "</a>";
}

}  // namespace

std::string BuildResultPage(const ScoreSummary& s, const ResultPageFacts& facts) {
    std::string page;
    page.reserve(8192);
    page += "<html><head><meta http-equiv='Content-Type' content='text/html; charset=utf-8'>";
    // The style sheet lies in the program folder, so its path is turned into an address before it
    // goes into the quoted href.
    page += "<link href='" + platform::text::LocalAddress(facts.appPath + "/skin/img/core.css") +
            "' rel='stylesheet' type='text/css'>";
    page += "<style>.STYLE5 {font-size: 12px}</style></head>";
    page +=
        "<body style='overflow:auto;' background='' bgcolor='#ffffff' text='#000000' "
        "leftmargin='0' topmargin='0' marginwidth='0' marginheight='0' "
        "onkeydown='if (event.ctrlKey||event.altKey||event.shiftKey){event.keyCode=37;"
        "event.returnValue=false;}' onSelectStart='return(false);' "
        "oncontextmenu='return(false);' oncopy='return false;' oncut='return false;'>";
    page += "<div>";
    page += kTable;
    page += "<tr>";
    AddHeadCell(page, "列表名称");
    AddHeadCell(page, "得分情况");
    AddHeadCell(page, "正 确 率");
    page += "</tr>";

    AddRow(page, "试卷名称、考试科目", platform::text::HtmlEscape(facts.paperName),
           platform::text::HtmlEscape(CategoryOfPaperKey(facts.paperKey)));
    AddRow(page, "测试成绩时间", platform::text::HtmlEscape(facts.date),
           platform::text::HtmlEscape(facts.time));
    AddRow(page, "总分合计", "<b>" + FormatFixed2(s.total) + "分</b>",
           "<b>" + FormatFixed2(s.total / s.full * 100) + "%</b>");
    AddRow(page, "单项选择题得分", FormatFixed2(s.scoreSingle) + "分",
           Rate(s.scoreSingle, s.fullSingle));
    AddRow(page, "多项选择题得分", FormatFixed2(s.scoreMulti) + "分",
           Rate(s.scoreMulti, s.fullMulti));
    AddRow(page, "判断题得分", FormatFixed2(s.scoreTF) + "分", Rate(s.scoreTF, s.fullTF));
    AddRow(page, Count("做对的题数(单选)：", s.rightSingle),
           Count("做对的题数(多选)：", s.rightMulti), Count("做对的题数(判断)：", s.rightTF));
    AddRow(page, Count("做错的题数(单选)：", s.wrongSingle),
           Count("做错的题数(多选)：", s.wrongMulti), Count("做错的题数(判断)：", s.wrongTF));
    AddRow(page, Count("未做的题数(单选)：", s.emptySingle),
           Count("未做的题数(多选)：", s.emptyMulti), Count("未做的题数(判断)：", s.emptyTF));
    // Papers without subjective questions leave this row out. Subjective questions are counted
    // here only as present or unanswered, not as right or wrong.
    if (s.subjectiveCount > 0) {
        AddRow(page, Count("未做的题数(主观题)：", s.subjectiveEmpty),
               Count("主观题题数:", s.subjectiveCount), "");
    }
    // These sums cover the three judged kinds; subjective questions join the overall count through
    // subjectiveCount, which is why subjectiveEmpty is not added to it as well. With 17 right, 3
    // wrong, 2 unanswered and 5 subjective questions, 2 of them unanswered, all is 17 + 3 + 2 + 5
    // = 27.
    const int wrong = s.wrongSingle + s.wrongMulti + s.wrongTF;
    const int empty = s.emptySingle + s.emptyMulti + s.emptyTF;
    const int all = s.rightSingle + s.rightMulti + s.rightTF + wrong + empty + s.subjectiveCount;
    AddRow(page, CommandLink(all, "czbsj", "试卷重做"), CommandLink(all, "zwmxdisp", "查看正误"),
           CommandLink(wrong, "ctcza", "错题重做"));
    // Here the unanswered subjective questions do count: 2 judged and 2 subjective ones show as 4.
    AddRow(page, "", CommandLink(empty + s.subjectiveEmpty, "ctwzst", "未做试题"), "");
    page +=
        "<tr><td colspan=3 align=center bgcolor=#ffffff height=24><div class=STYLE5 "
        "align=center>(提示：交卷后试题分为已做和未做试题，已做试题包括做对的试题和做错的试题)"
        "</div></td></tr>";
    page += "</table></div></body></html>";
    return page;
}

}  // namespace tavlen::papers
