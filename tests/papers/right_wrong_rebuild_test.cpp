/*
 * Checks how Ctcz and Wzst turn rows of zwb into a paper in 测试表 stored under a derived key. Ctcz
 * takes the rows judged 错误 and Wzst those judged 未做; each expects a key with its own suffix. The
 * fixture seeds one judged table and some stored papers before each test, and the tests read the
 * outcome back through PaperRows().
 */
#include "papers/right_wrong_rebuild.h"

#include <gtest/gtest.h>

#include "papers/scoring_fixture.h"

namespace tavlen::papers {
namespace {

// Two wrong, two unanswered and one right question. Each 标识 is 200 plus the 题号, so an expected id
// such as 207 names the source row even after renumbering.
class RebuildTest : public testing::ScoringDbTest {
  protected:
    void SetUp() override {
        ScoringDbTest::SetUp();
        // The right/wrong table of the last hand-in, in scrambled row order.
        const char* rows[][7] = {
            {"7", "法规", "B", "C", "错误", "1", "207"},
            {"2", "法规", "A", "A", "正确", "0", "202"},
            {"5", "实务", "A,B", ",", "未做", "0", "205"},
            {"3", "法规", "ABD", "AB", "错误", "0", "203"},
            {"9", "实务", "", "", "未做", "1", "209"},
        };
        // 题号 and 标记 pass through std::stoi and must be numeric in the table above; the other
        // columns are bound as text.
        for (const auto& r : rows) {
            ASSERT_TRUE(work_->Execute(
                "INSERT INTO zwb (题号, 类别, 正确项, 选择项, 正误情况, 标记, 试卷, 单多判, 标识) "
                "VALUES (?, ?, ?, ?, ?, ?, '法规_卷', '单项选择题', ?)",
                {std::stoi(r[0]), r[1], r[2], r[3], r[4], std::stoi(r[5]), r[6]}));
        }
        // A stale derived paper and a stored paper that must survive.
        for (const char* key : {"法规_卷_错题试卷", "法规_卷_错题试卷", "法规_卷"}) {
            // The id 999 does not occur in zwb, so a stale row that outlives the rebuild shows up
            // in the row count and the ids.
            ASSERT_TRUE(work_->Execute("INSERT INTO 测试表 (题号, 卷号, 标识) VALUES (1, ?, '999')",
                                       {key}));
        }
    }

    std::vector<platform::db::Row> PaperRows(const std::string& key) {
        auto rows = work_->Query(
            "SELECT 题号, 题型, 卷号, 页码, 标签, 正确项, 标识, 单多判, 标记, 输入答案 "
            "FROM 测试表 WHERE 卷号 = ? ORDER BY 题号",
            {key});
        // A failed query is recorded as a test failure and yields no rows, so the result is not
        // dereferenced.
        EXPECT_TRUE(rows);
        return rows ? *rows : std::vector<platform::db::Row>{};
    }
};

TEST_F(RebuildTest, WrongQuestionsBecomeTheDerivedPaper) {
    auto r = Ctcz(*work_, "法规_卷_错题试卷");
    ASSERT_TRUE(r) << r.error();
    // The value is 1 although two rows are written: it tells that the paper has questions, not how
    // many.
    EXPECT_EQ(*r, 1);
    const auto rows = PaperRows("法规_卷_错题试卷");
    ASSERT_EQ(rows.size(), 2u);
    // Renumbered from 1 in 题号 order of zwb.
    EXPECT_EQ(rows[0]["题号"].asInt(), 1);
    EXPECT_EQ(rows[0]["标识"].asText(), "203");
    EXPECT_EQ(rows[0]["正确项"].asText(), "ABD");
    EXPECT_EQ(rows[0]["输入答案"].asText(), "AB");
    EXPECT_EQ(rows[0]["题型"].asText(), "法规");
    EXPECT_EQ(rows[0]["页码"].asInt(), 0);
    EXPECT_EQ(rows[0]["标签"], platform::db::Value::Blob(""));
    EXPECT_EQ(rows[0]["单多判"].asText(), "单项选择题");
    EXPECT_EQ(rows[1]["题号"].asInt(), 2);
    EXPECT_EQ(rows[1]["标识"].asText(), "207");
    EXPECT_EQ(rows[1]["标记"].asInt(), 1);
    EXPECT_EQ(rows[1]["输入答案"].asText(), "C");
    // The stored base paper is untouched.
    EXPECT_EQ(PaperRows("法规_卷").size(), 1u);
}

TEST_F(RebuildTest, UnansweredQuestionsCarryNoAnswer) {
    auto r = Wzst(*work_, "法规_卷_未做试题");
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(*r, 1);
    const auto rows = PaperRows("法规_卷_未做试题");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]["标识"].asText(), "205");
    EXPECT_EQ(rows[1]["标识"].asText(), "209");
    EXPECT_EQ(rows[0]["题型"].asText(), "实务");
    // Question 5 has "," as its choice in zwb, yet the new paper holds NULL and not that text.
    EXPECT_TRUE(rows[0]["输入答案"].isNull());
}

TEST_F(RebuildTest, NothingToRebuildLeavesTheDerivedPaperEmpty) {
    ASSERT_TRUE(work_->Execute("DELETE FROM zwb WHERE 正误情况 = '错误'"));
    auto r = Ctcz(*work_, "法规_卷_错题试卷");
    ASSERT_TRUE(r) << r.error();
    // Finding nothing is a success with value 0, and the two stale rows of the derived paper are
    // removed all the same.
    EXPECT_EQ(*r, 0);
    EXPECT_TRUE(PaperRows("法规_卷_错题试卷").empty());
}

TEST_F(RebuildTest, RefusesAKeyWithoutItsSuffix) {
    // The three refused keys are one without a suffix, one with the other function's suffix and
    // one with nothing before the suffix.
    EXPECT_FALSE(Ctcz(*work_, "法规_卷"));
    EXPECT_FALSE(Wzst(*work_, "法规_卷_错题试卷"));
    EXPECT_FALSE(Ctcz(*work_, "_错题试卷"));
    EXPECT_EQ(PaperRows("法规_卷").size(), 1u);
    // Both stale rows are still there, so a refused key must be turned down before anything is
    // deleted.
    EXPECT_EQ(PaperRows("法规_卷_错题试卷").size(), 2u);
}

}  // namespace
}  // namespace tavlen::papers
