/*
 * Builds the result page from a fixed score summary and fixed paper facts, parses the HTML back
 * and compares the texts of its table cells and its link targets. The page tests start from
 * ThreeSingles() and kFacts and change at most a few fields of a copy, so the expected cells
 * follow from those two. Rows are addressed by index, so a row added to the page shifts the
 * expectations of those after it.
 */
#include "papers/result_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "papers/result_cells.h"
#include "papers/result_html.h"
#include "support/browser/html_document.h"

namespace tavlen::papers {
namespace {

using platform::browser::HtmlDocument;
using platform::browser::HtmlNode;
using Table = std::vector<std::vector<std::string>>;

using testing::TableCells;

// Targets come in document order with duplicates kept; an anchor without href is skipped, so the
// attribute is never dereferenced when absent.
std::vector<std::string> Links(HtmlDocument& doc) {
    std::vector<std::string> out;
    for (HtmlNode* a : doc.Elements()) {
        if (a->IsElement("a") && a->Attribute("href")) out.push_back(*a->Attribute("href"));
    }
    return out;
}

ScoreSummary ThreeSingles() {
    ScoreSummary s;
    s.total = 0.5;
    s.rightSingle = s.wrongSingle = s.emptySingle = 1;
    s.scoreSingle = 0.5;
    s.fullSingle = 1.5;
    s.full = 1.5;
    s.percent = 100.0 / 3;
    return s;
}

// The page shows only the part of the paper key before the underscore as the subject, here 综合试卷.
const ResultPageFacts kFacts{"法规(智能组卷)3", "综合试卷_(智能组卷)法规3", "2026-12-17",
                             "20:15:07", "/opt/tavlen"};

// 0.125 is exact in binary and so a true tie; rounding half to even would give 0.12. The values
// 1e20 and -1e17, once multiplied by 100, no longer fit a 64-bit integer.
TEST(ResultPage, NumbersWithTwoDecimals) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0, "0.00"},
        {0.125, "0.13"},  // half away from zero
        {-2.5, "-2.50"},
        {100.0 / 3, "33.33"},
        {1e20, "100000000000000000000.00"},
        {-1e17, "-100000000000000000.00"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatFixed2(c.value), c.text) << c.value;
    // 1e300 has no exact double, so only the leading digits and the length are compared: 301
    // digits, then the point and two decimals.
    EXPECT_EQ(FormatFixed2(1e300).substr(0, 4), "1000");
    EXPECT_EQ(FormatFixed2(1e300).size(), 301u + 3u);
}

TEST(ResultPage, ShowsScoresRatesAndCounts) {
    HtmlDocument doc(BuildResultPage(ThreeSingles(), kFacts));
    const Table t = TableCells(doc);
    ASSERT_EQ(t.size(), 13u);  // header, rows 1-9, 11, 12, hint
    EXPECT_EQ(t[0], (std::vector<std::string>{"列表名称", "得分情况", "正 确 率"}));
    EXPECT_EQ(t[1],
              (std::vector<std::string>{"试卷名称、考试科目", "法规(智能组卷)3", "综合试卷"}));
    EXPECT_EQ(t[2], (std::vector<std::string>{"测试成绩时间", "2026-12-17", "20:15:07"}));
    EXPECT_EQ(t[3], (std::vector<std::string>{"总分合计", "0.50分", "33.33%"}));
    EXPECT_EQ(t[4], (std::vector<std::string>{"单项选择题得分", "0.50分", "33.33%"}));
    EXPECT_EQ(t[5], (std::vector<std::string>{"多项选择题得分", "0.00分", "0.00%"}));
    EXPECT_EQ(t[6], (std::vector<std::string>{"判断题得分", "0.00分", "0.00%"}));
    EXPECT_EQ(t[7], (std::vector<std::string>{"做对的题数(单选)：1", "做对的题数(多选)：0",
                                              "做对的题数(判断)：0"}));
    EXPECT_EQ(t[8], (std::vector<std::string>{"做错的题数(单选)：1", "做错的题数(多选)：0",
                                              "做错的题数(判断)：0"}));
    EXPECT_EQ(t[9], (std::vector<std::string>{"未做的题数(单选)：1", "未做的题数(多选)：0",
                                              "未做的题数(判断)：0"}));
    // The counts in brackets come from the summary: 3 questions in the paper (1 right, 1 wrong, 1
    // empty), of which 1 is wrong and, in the next row, 1 is unanswered.
    EXPECT_EQ(t[10], (std::vector<std::string>{"(3)试卷重做", "(3)查看正误", "(1)错题重做"}));
    EXPECT_EQ(t[11], (std::vector<std::string>{"", "(1)未做试题", ""}));
    EXPECT_EQ(t[12][0], "(提示：交卷后试题分为已做和未做试题，已做试题包括做对的试题和做错的试题)");
    EXPECT_EQ(Links(doc), (std::vector<std::string>{"happ://ct.czbsj", "happ://ct.zwmxdisp",
                                                    "happ://ct.ctcza", "happ://ct.ctwzst"}));
}

TEST(ResultPage, SubjectiveRowOnlyWithSubjectiveQuestions) {
    ScoreSummary s = ThreeSingles();
    // Three subjective questions raise the paper from 3 to 6, and the two empty ones raise the
    // unanswered from 1 to 3. The wrong count stays 1, and the extra row moves the link rows down
    // by one.
    s.subjectiveCount = 3;
    s.subjectiveEmpty = 2;
    HtmlDocument doc(BuildResultPage(s, kFacts));
    const Table t = TableCells(doc);
    ASSERT_EQ(t.size(), 14u);
    EXPECT_EQ(t[10], (std::vector<std::string>{"未做的题数(主观题)：2", "主观题题数:3", ""}));
    EXPECT_EQ(t[11], (std::vector<std::string>{"(6)试卷重做", "(6)查看正误", "(1)错题重做"}));
    EXPECT_EQ(t[12], (std::vector<std::string>{"", "(3)未做试题", ""}));
}

TEST(ResultPage, DatabaseTextsAreEscaped) {
    ResultPageFacts facts = kFacts;
    facts.paperName = "<img src=x onerror=alert(1)>卷";
    facts.paperKey = "<b>综合</b>_x";
    const std::string html = BuildResultPage(ThreeSingles(), facts);
    HtmlDocument doc(html);
    for (HtmlNode* e : doc.Elements()) {
        EXPECT_FALSE(e->IsElement("img"));
        // The page may use b elements of its own, so only one that holds the key's text counts as
        // markup let through.
        EXPECT_FALSE(e->IsElement("b") && HtmlDocument::Text(*e) == "综合");
    }
    const Table t = TableCells(doc);
    // The parsed text equals the raw name, which shows that it was escaped exactly once and not
    // stripped.
    EXPECT_EQ(t[1][1], "<img src=x onerror=alert(1)>卷");
    EXPECT_EQ(t[1][2], "<b>综合</b>");
}

TEST(ResultPage, LinksTheStyleSheetOfTheProgramFolder) {
    ResultPageFacts facts = kFacts;
    // Blank, #, ? and % would each change the meaning of a URL, so they must arrive as %20, %23,
    // %3F and %25, while the slashes stay as separators.
    facts.appPath = "/opt/my tavlen#1?%";
    HtmlDocument doc(BuildResultPage(ThreeSingles(), facts));
    std::string href;
    for (HtmlNode* e : doc.Elements()) {
        if (e->IsElement("link")) href = e->AttributeOr("href");
    }
    EXPECT_EQ(href, "/opt/my%20tavlen%231%3F%25/skin/img/core.css");
}

}  // namespace
}  // namespace tavlen::papers
