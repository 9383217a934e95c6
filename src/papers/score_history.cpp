/*
 * Stores one row per hand-in in 成绩表, clears the table and renders its newest rows as an HTML page.
 * AddScoreRow and BuildScoreHistoryPage must agree on what each column holds: 用户名 carries the
 * subject, 名次 the percentage, and 成绩 the total as text. The page builder queries the table afresh
 * on each call, so a new score shows up the next time the page is built.
 */
#include "papers/score_history.h"

#include <cstdio>
#include <string_view>

#include "common/util/date_time_text.h"
#include "common/util/numeric_value.h"
#include "papers/result_html.h"

namespace tavlen::papers {
namespace {

constexpr std::string_view kTable =
    "<table cellspacing=1 cellpadding=0 width=100% align=center bgcolor=#0099ff border=0>";

// The total as the score column keeps it: shortest decimal text ("4.5", "12").
std::string NumberText(double v) {
    // Fifteen significant digits drop trailing zeros and the tiny residue of binary sums, so 0.1 +
    // 0.2 is kept as "0.3".
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

void AddHeadCell(std::string& page, std::string_view width, std::string_view text) {
    page += "<td align=center width=";
    page += width;
    page += " bgcolor=#9dd7fd height=18><div class=STYLE5 align=center><b>";
    page += text;
    page += "</b></div></td>";
}

// The html goes in as it is, so stored texts must be escaped by the caller.
void AddCell(std::string& page, std::string_view width, const std::string& html) {
    page += "<td align=center  bgcolor=#ffffff height=24 width=";
    page += width;
    page += "><div class=STYLE5 align=center>";
    page += html;
    page += "</div></td>";
}

// "YYYY-MM-DD  hh:mm:ss" (two blanks); a text that is no date-time is shown as it is.
std::string HistoryTime(const std::string& stored) {
    auto t = common::Parse(stored);
    if (!t) return platform::text::HtmlEscape(stored);
    std::string iso = common::Format(*t);
    // The first ten characters are the date and the character at index 10 is the separator, which
    // is replaced by two blanks: "2024-05-01 08:30:00" splits into "2024-05-01" and "08:30:00".
    return iso.substr(0, 10) + "  " + iso.substr(11);
}

}  // namespace

Status AddScoreRow(platform::db::Database& work, const std::string& subject,
                   const std::string& time, const ScoreSummary& s) {
    // The total is bound as text while the three class scores and the percentage are bound as
    // numbers; the page reads them back accordingly.
    auto r = work.Execute(
        "INSERT INTO 成绩表 (用户代码, 用户名, 成绩, 时间, 单选题得分, 多选题得分, 判断题得分, "
        "名次) VALUES ('0001', ?, ?, ?, ?, ?, ?, ?)",
        {subject, NumberText(s.total), time, s.scoreSingle, s.scoreMulti, s.scoreTF, s.percent});
    if (!r) return Error{r.error()};
    return {};
}

Status ClearScoreHistory(platform::db::Database& work) {
    auto r = work.Execute("DELETE FROM 成绩表");
    if (!r) return Error{r.error()};
    return {};
}

std::string BuildScoreHistoryPage(platform::db::Database& work) {
    std::string page;
    // The print rule hides the body, so the page comes out blank on paper.
    page +=
        "<style>@media print{body{display:none}}</style>"
        "<html><head><meta http-equiv='Content-Type' content='text/html; charset=utf-8'>"
        "<style>.STYLE5 {font-size: 12px}</style></head>"
        "<body topmargin=0 leftmargin=0 rightmargin=0 bottommargin=0 bgcolor=#ffffff "
        "onkeydown='if (event.ctrlKey||event.altKey||event.shiftKey){event.keyCode=37;"
        "event.returnValue=false;}' onSelectStart='return(false)' oncontextmenu='return(false)' "
        "oncopy='return false;' oncut='return false;' >";
    page += kTable;
    page += "<tr>";
    AddHeadCell(page, "15%", "科目名称");
    AddHeadCell(page, "20%", "成绩日期");
    for (std::string_view head :
         {"成绩总分", "单选题得分", "多选题得分", "判断题得分", "正确率（%）"}) {
        AddHeadCell(page, "10%", head);
    }
    page += "</tr>";

    // Times written as "YYYY-MM-DD HH:MM:SS" sort by date even when compared as text. For equal
    // times the higher rowid comes first.
    auto rows = work.Query(
        "SELECT 用户名, 时间, 成绩, 单选题得分, 多选题得分, 判断题得分, 名次 FROM 成绩表 "
        "ORDER BY 时间 DESC, rowid DESC LIMIT ?",
        {kScoreHistoryRows});
    if (rows) {
        for (const auto& r : *rows) {
            page += "<tr>";
            AddCell(page, "15%", platform::text::HtmlEscape(r[0].asText()));
            AddCell(page, "20%", HistoryTime(r[1].asText()));
            // 成绩 holds text, so it is parsed to a number before it gets its two decimals; "4.5"
            // shows as "4.50".
            AddCell(page, "10%", FormatFixed2(common::NumericValue(r[2].asText())));
            for (int c = 3; c <= 5; ++c) AddCell(page, "10%", FormatFixed2(r[c].asReal()));
            AddCell(page, "10%", FormatFixed2(r[6].asReal()) + "%");
            // Each score closes the table it stands in and opens another, so the header and the
            // rows are separate tables. They line up only because the cells repeat the header's
            // widths of 15%, 20% and 10%; change both together.
            page += "</tr></table>";
            page += kTable;
        }
    }
    // Closes the table left open by the last row, or the header's own table when there are no rows
    // or the read failed.
    page += "</table></body></html>";
    return page;
}

}  // namespace tavlen::papers
