/*
 * Checks RebuildRightWrongTable(), which refills zwb with one judged row for each question of a
 * paper's answer sheet. Three sources meet there: 输入表 gives the questions and the sheet answer,
 * 题库表 the key, and xjjhb the saved answer and the mark of the given card. The tests fill these
 * tables through the fixture's helpers, run the rebuild once and compare zwb.
 */
#include "papers/right_wrong_table.h"

#include <gtest/gtest.h>

#include "papers/scoring_fixture.h"

namespace tavlen::papers {
namespace {

class RightWrongTableTest : public testing::ScoringDbTest {
  protected:
    // A failed ASSERT leaves only the helper, so callers wrap each call in ASSERT_NO_FATAL_FAILURE
    // to stop the test as well.
    void Bank(int id, const std::string& key) {
        ASSERT_TRUE(bank_->Execute("INSERT INTO 题库表 (标识, 正确项) VALUES (?, ?)", {id, key}));
    }
    void Sheet(const std::string& paper, int n, const std::string& subject, const std::string& kind,
               const std::string& id, const std::string& answer) {
        ASSERT_TRUE(work_->Execute(
            "INSERT INTO 输入表 (题号, 题型, 单多判, 标识, 正确项, 卷号) VALUES (?, ?, ?, ?, ?, ?)",
            {n, subject, kind, id, answer, paper}));
    }
    // biaoji is a Value and not a string, so that a test can store NULL as well as odd text.
    void Study(const std::string& card, const std::string& km, const std::string& bs,
               const std::string& ksda, const platform::db::Value& biaoji) {
        ASSERT_TRUE(
            work_->Execute("INSERT INTO xjjhb (kh, km, bs, ksda, biaoji) VALUES (?, ?, ?, ?, ?)",
                           {card, km, bs, ksda, biaoji}));
    }
};

TEST_F(RightWrongTableTest, OneJudgedRowPerQuestionOfTheSheet) {
    ASSERT_NO_FATAL_FAILURE(Bank(11, "A"));
    ASSERT_NO_FATAL_FAILURE(Bank(12, "ABD"));
    ASSERT_NO_FATAL_FAILURE(Bank(13, "T"));
    ASSERT_NO_FATAL_FAILURE(Bank(14, "A,B,C"));
    ASSERT_NO_FATAL_FAILURE(Bank(15, ""));
    // The sheet in scrambled order; question 1's sheet answer differs from the saved one.
    ASSERT_NO_FATAL_FAILURE(Sheet("P", 4, "实务", "A3型题", "14", "A,,C"));
    ASSERT_NO_FATAL_FAILURE(Sheet("P", 1, "法规", "单项选择题", "11", "C"));
    ASSERT_NO_FATAL_FAILURE(Sheet("P", 3, "实务", "判断题", "13", "A"));
    ASSERT_NO_FATAL_FAILURE(Sheet("P", 2, "法规", "多项选择题", "12", "AB"));
    ASSERT_NO_FATAL_FAILURE(Sheet("P", 5, "法规", "简答题", "15", "未做"));
    ASSERT_NO_FATAL_FAILURE(Sheet("P", 6, "法规", "单项选择题", "99", ""));
    // The same question on another paper must not add a seventh row.
    ASSERT_NO_FATAL_FAILURE(Sheet("other", 1, "法规", "单项选择题", "11", "A"));
    // The three rows for question 11 differ in card or subject. Only card1 with 法规 may match;
    // taking B or D instead would turn the verdict of question 1 to wrong.
    ASSERT_NO_FATAL_FAILURE(Study("card1", "法规", "11", "A", "1"));
    ASSERT_NO_FATAL_FAILURE(Study("card2", "法规", "11", "B", "0"));
    ASSERT_NO_FATAL_FAILURE(Study("card1", "实务", "11", "D", "0"));
    ASSERT_NO_FATAL_FAILURE(Study("card1", "法规", "12", "AB", "0"));
    // A NULL mark must come out as 0, and the " 1" of the next row as 1 despite its leading blank.
    ASSERT_NO_FATAL_FAILURE(Study("card1", "实务", "13", "A", platform::db::Value()));
    ASSERT_NO_FATAL_FAILURE(Study("card1", "实务", "14", "A,,C", " 1"));
    ASSERT_NO_FATAL_FAILURE(Study("card1", "法规", "15", "", "0"));
    // A leftover row that the rebuild has to clear; otherwise seven rows would be found.
    ASSERT_TRUE(work_->Execute("INSERT INTO zwb (题号, 正误情况) VALUES (1, '正确')"));

    auto st = RebuildRightWrongTable(*work_, *bank_, "card1", "P");
    ASSERT_TRUE(st) << st.error();

    // Reading by rowid shows the order of insertion, so the scrambled sheet must have been written
    // in question order.
    auto rows = work_->Query(
        "SELECT 题号, 类别, 正确项, 选择项, 正误情况, 标记, 试卷, 单多判, 输入答案, 标识 "
        "FROM zwb ORDER BY rowid");
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 6u);
    struct Expected {
        int n;
        const char *subject, *key, *sheet, *verdict;
        int mark;
        const char *kind, *saved, *id;
    };
    // The saved answer decides, not the sheet: question 1 has C on the sheet but A saved, and the
    // key A makes it right. For 判断题 the answer A meets the key T. "A,,C" against "A,B,C" is wrong,
    // as one part is empty. Question 5 has an empty saved answer and counts as 未做, while question
    // 6, with neither bank nor study row, gets an empty verdict.
    const Expected expected[] = {
        {1, "法规", "A", "C", "正确", 1, "单项选择题", "A", "11"},
        {2, "法规", "ABD", "AB", "错误", 0, "多项选择题", "AB", "12"},
        {3, "实务", "T", "A", "正确", 0, "判断题", "A", "13"},
        {4, "实务", "A,B,C", "A,,C", "错误", 1, "A3型题", "A,,C", "14"},
        {5, "法规", "", "未做", "未做", 0, "简答题", "", "15"},
        {6, "法规", "", "", "", 0, "单项选择题", "", "99"},
    };
    for (size_t i = 0; i < 6; ++i) {
        const auto& r = (*rows)[i];
        const auto& e = expected[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(r["题号"].asInt(), e.n);
        EXPECT_EQ(r["类别"].asText(), e.subject);
        EXPECT_EQ(r["正确项"].asText(), e.key);
        EXPECT_EQ(r["选择项"].asText(), e.sheet);
        EXPECT_EQ(r["正误情况"].asText(), e.verdict);
        EXPECT_EQ(r["标记"].asInt(), e.mark);
        EXPECT_EQ(r["试卷"].asText(), "P");
        EXPECT_EQ(r["单多判"].asText(), e.kind);
        EXPECT_EQ(r["输入答案"].asText(), e.saved);
        EXPECT_EQ(r["标识"].asText(), e.id);
    }
    // A question missing from the bank keeps a NULL key, apart from an empty one.
    EXPECT_TRUE((*rows)[5]["正确项"].isNull());
    // asText() gave an empty string for both rows in the loop above, so only isNull() can tell
    // them apart.
    EXPECT_FALSE((*rows)[4]["正确项"].isNull());
}

TEST_F(RightWrongTableTest, AnEmptySheetLeavesAnEmptyTable) {
    ASSERT_TRUE(work_->Execute("INSERT INTO zwb (题号, 正误情况) VALUES (1, '正确')"));
    // A paper without sheet rows is no error: the call succeeds and the old row is still cleared.
    ASSERT_TRUE(RebuildRightWrongTable(*work_, *bank_, "card1", "none"));
    EXPECT_EQ(work_->QueryValue("SELECT COUNT(*) FROM zwb").value()->asInt(), 0);
}

}  // namespace
}  // namespace tavlen::papers
