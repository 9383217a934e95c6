/*
 * Checks the score history from stored row to shown page. AddScoreRow() writes one hand-in to 成绩表,
 * BuildScoreHistoryPage() renders the newest scores as HTML, and ClearScoreHistory() empties the
 * table. The tests parse the page and compare its cells through ScoreRows(), and they search the
 * raw HTML where parsing would hide a detail.
 */
#include "papers/score_history.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "papers/result_cells.h"
#include "papers/scoring_fixture.h"
#include "support/browser/html_document.h"

namespace tavlen::papers {
namespace {

using platform::browser::HtmlDocument;
using platform::browser::HtmlNode;

class ScoreHistoryTest : public testing::ScoringDbTest {
  protected:
    // The shown texts of the score rows (every row but the header), in page order.
    std::vector<std::vector<std::string>> ScoreRows(HtmlDocument& doc) {
        // Checks the header on each call and then drops it, so index 0 of the result is the newest
        // score. The guard keeps the header access and the erase off an empty list.
        auto rows = testing::TableCells(doc);
        EXPECT_FALSE(rows.empty());
        if (!rows.empty()) {
            EXPECT_EQ(rows[0],
                      (std::vector<std::string>{"科目名称", "成绩日期", "成绩总分", "单选题得分",
                                                "多选题得分", "判断题得分", "正确率（%）"}));
            rows.erase(rows.begin());
        }
        return rows;
    }
};

TEST_F(ScoreHistoryTest, AddsTheRowOfAHandIn) {
    ScoreSummary s;
    s.total = 4.5;
    s.scoreSingle = 1.5;
    s.scoreMulti = 2;
    s.scoreTF = 1;
    s.percent = 100.0 / 3;
    ASSERT_TRUE(AddScoreRow(*work_, "药学专业知识一", "2026-12-17 09:05:03", s));
    auto rows = work_->Query("SELECT * FROM 成绩表");
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 1u);
    const auto& r = (*rows)[0];
    EXPECT_EQ(r["用户代码"].asText(), "0001");
    // The subject is stored in the column 用户名, and the percentage ends up in 名次.
    EXPECT_EQ(r["用户名"].asText(), "药学专业知识一");
    // The total is compared as the text "4.5", whereas the partial scores below are read as real
    // numbers.
    EXPECT_EQ(r["成绩"], platform::db::Value("4.5"));
    EXPECT_EQ(r["时间"].asText(), "2026-12-17 09:05:03");
    EXPECT_DOUBLE_EQ(r["单选题得分"].asReal(), 1.5);
    EXPECT_DOUBLE_EQ(r["多选题得分"].asReal(), 2);
    EXPECT_DOUBLE_EQ(r["判断题得分"].asReal(), 1);
    EXPECT_NEAR(r["名次"].asReal(), 33.3333333, 1e-6);

    HtmlDocument doc(BuildScoreHistoryPage(*work_));
    const auto shown = ScoreRows(doc);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], (std::vector<std::string>{"药学专业知识一", "2026-12-17 09:05:03", "4.50",
                                                  "1.50", "2.00", "1.00", "33.33%"}));
    // The page keeps the two blanks between date and time.
    EXPECT_NE(BuildScoreHistoryPage(*work_).find("2026-12-17  09:05:03"), std::string::npos);
}

TEST_F(ScoreHistoryTest, ShowsTheNewest200EachInATableOfItsOwn) {
    platform::db::Transaction tx(*work_);
    for (int i = 0; i < 205; ++i) {
        char time[32];
        // Months of 28 days keep each date valid and the times rising with i: i = 204 gives month
        // 1 + 7 and day 1 + 8, so 2026-08-09.
        std::snprintf(time, sizeof time, "2026-%02d-%02d 10:00:00", 1 + i / 28, 1 + i % 28);
        ScoreSummary s;
        s.total = i;
        ASSERT_TRUE(AddScoreRow(*work_, "科目" + std::to_string(i), time, s));
    }
    ASSERT_TRUE(tx.Commit());
    HtmlDocument doc(BuildScoreHistoryPage(*work_));
    const auto rows = ScoreRows(doc);
    ASSERT_EQ(rows.size(), 200u);
    EXPECT_EQ(rows.front()[0], "科目204");
    EXPECT_EQ(rows.front()[2], "204.00");
    // 205 scores are stored and 200 shown, newest first, so the page runs from 204 down to 5 and
    // leaves out 0 to 4.
    EXPECT_EQ(rows.back()[0], "科目5");
    // The header shares its table with the newest score; every other score stands alone.
    std::vector<int> rowsPerTable;
    for (HtmlNode* e : doc.Elements()) {
        if (e->IsElement("table")) rowsPerTable.push_back(0);
        // A row is counted for the table opened last, which relies on Elements() giving a table
        // before its rows.
        if (e->IsElement("tr")) ++rowsPerTable.back();
    }
    // One table for the header and score 204, 199 for the other scores and a last one without rows
    // make 201.
    ASSERT_EQ(rowsPerTable.size(), 201u);
    EXPECT_EQ(rowsPerTable.front(), 2);
    for (size_t i = 1; i < 200; ++i) EXPECT_EQ(rowsPerTable[i], 1) << i;
    EXPECT_EQ(rowsPerTable.back(), 0);
}

TEST_F(ScoreHistoryTest, ClearingLeavesTheHeaderOnly) {
    ASSERT_TRUE(AddScoreRow(*work_, "a", "2026-01-01 00:00:00", ScoreSummary{}));
    ASSERT_TRUE(AddScoreRow(*work_, "b", "2026-01-02 00:00:00", ScoreSummary{}));
    ASSERT_TRUE(ClearScoreHistory(*work_));
    EXPECT_EQ(work_->QueryValue("SELECT COUNT(*) FROM 成绩表").value()->asInt(), 0);
    HtmlDocument doc(BuildScoreHistoryPage(*work_));
    // ScoreRows() still demands the header here, so an empty result means a page with its header
    // and no scores.
    EXPECT_TRUE(ScoreRows(doc).empty());
}

TEST_F(ScoreHistoryTest, SubjectIsEscapedAndThePagePrintsBlank) {
    ASSERT_TRUE(AddScoreRow(*work_, "<script>x()</script>", "2026-01-01 00:00:00", ScoreSummary{}));
    const std::string html = BuildScoreHistoryPage(*work_);
    // The whole page is searched, so it must hold no plain script tag of its own either.
    EXPECT_EQ(html.find("<script>"), std::string::npos);
    EXPECT_NE(html.find("@media print{body{display:none}}"), std::string::npos);
    HtmlDocument doc(html);
    // Parsing gives back the subject as stored, so the escaping loses nothing of the text.
    EXPECT_EQ(ScoreRows(doc)[0][0], "<script>x()</script>");
}

}  // namespace
}  // namespace tavlen::papers
