/*
 * Runs PaperScoring over small papers stored in a fresh work file and checks the counts, points
 * and percentage it returns. Each test first stores a paper, which puts the questions with their
 * keys in 测试表 and the answers in 输入表, then scores that paper by its key and compares the summary
 * with hand-worked figures. The cases cover plain, compound and subjective questions, empty
 * answers, papers with nothing to score and two papers side by side.
 */
#include "papers/scoring_pass.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "papers/scoring_fixture.h"

namespace tavlen::papers {
namespace {

struct Question {
    int paperNumber;  // 测试表.题号; the sheet numbers 1..n in that order
    // The key goes to 正确项 of 测试表 and the answer to 正确项 of 输入表. A compound question packs its
    // elements into one text separated by commas, so "D,,C" answers the first and third and leaves
    // the second empty.
    std::string kind, key, answer;
};

class PaperScoringTest : public testing::ScoringDbTest {
  protected:
    // Stores the paper's rows and its answer sheet; rows go in reverse so that only the
    // ORDER BY can put them right.
    void Store(const std::string& paperKey, const std::vector<Question>& qs) {
        // The test i-- > 0 compares before it decrements, so the body sees size-1 down to 0 and an
        // empty list is never entered, although i is unsigned.
        for (size_t i = qs.size(); i-- > 0;) {
            const auto& q = qs[i];
            ASSERT_TRUE(work_->Execute(
                "INSERT INTO 测试表 (题号, 单多判, 正确项, 卷号, 标识) VALUES (?, ?, ?, ?, ?)",
                {q.paperNumber, q.kind, q.key, paperKey, std::to_string(100 + i)}));
            // The sheet row is numbered by position while the paper row keeps its own number; both
            // carry the same 标识. In the mixed paper the first question has 题号 2 in 测试表, 题号 1 in
            // 输入表 and 标识 100 in both.
            ASSERT_TRUE(work_->Execute(
                "INSERT INTO 输入表 (题号, 单多判, 正确项, 卷号, 标识) VALUES (?, ?, ?, ?, ?)",
                {static_cast<int>(i + 1), q.kind, q.answer, paperKey, std::to_string(100 + i)}));
        }
    }

    // A failed pass is recorded without stopping the test and yields a zeroed summary, so the
    // checks after it still run.
    ScoreSummary Score(const std::string& key, const KindPoints& points) {
        auto r = PaperScoring(*work_, key, points);
        EXPECT_TRUE(r) << r.error();
        return r ? *r : ScoreSummary{};
    }
};

TEST_F(PaperScoringTest, ThreeSingleChoiceQuestions) {
    // An ASSERT inside Store only leaves Store, so this wrapper is what stops the test when a row
    // could not be stored.
    ASSERT_NO_FATAL_FAILURE(Store(
        "法规_试卷",
        {{1, "单项选择题", "A", "A"}, {2, "单项选择题", "B", "C"}, {3, "单项选择题", "C", ""}}));
    const auto s = Score("法规_试卷", KindPoints{});
    // With the default 0.5 a question, one right answer of three gives 0.5 out of 3 × 0.5 = 1.5.
    EXPECT_DOUBLE_EQ(s.total, 0.5);
    EXPECT_DOUBLE_EQ(s.full, 1.5);
    EXPECT_NEAR(s.percent, 33.333333, 1e-5);
    EXPECT_EQ(s.rightSingle, 1);
    EXPECT_EQ(s.wrongSingle, 1);
    EXPECT_EQ(s.emptySingle, 1);
}

TEST_F(PaperScoringTest, MixedPaperFillsEveryField) {
    ASSERT_NO_FATAL_FAILURE(
        Store("综合试卷_混合",
              {
                  {2, "单项选择题", "B", "B"},         // right
                  {5, "单项选择题", "C", "A"},         // wrong
                  {9, "单项选择题", "D", ""},          // empty
                  {11, "A1型题", "A", "未做"},         // cleared: empty, not wrong
                  {12, "多项选择题", "ABD", "ABD"},    // right
                  {13, "多项选择题", "ACE", "AC"},     // wrong
                  {14, "判断题", "T", "A"},            // right
                  {15, "判断题", "F", "A"},            // wrong
                  {16, "A3型题", "A,BD,C", "A,BD,E"},  // 1 right single, 1 right multi, 1 wrong
                  {17, "B1型题", "A,B,C", "D,,C"},     // 1 right, 2 wrong
                  {18, "简答题", "", "文字"},          // subjective answered
                  {19, "论述题", "略", "略"},          // answered, equal to its reference
                  {20, "填空题", "", ""},              // subjective empty
                  {21, "其他题", "A", "A"},            // not scored or counted
              }));
    // The three values differ so that points credited to the wrong kind change the sums.
    const KindPoints points{
        .SingleChoicePoints = 0.5, .MultiChoicePoints = 2, .TrueFalsePoints = 3};
    const auto s = Score("综合试卷_混合", points);
    // Right singles are question 2, the A of question 16 and the last C of question 17. The BD
    // inside question 16 has several letters and counts as a multi.
    EXPECT_EQ(s.rightSingle, 3);
    EXPECT_EQ(s.rightMulti, 2);
    EXPECT_EQ(s.rightTF, 1);
    // Wrong singles are question 5, the E of question 16 and two of question 17: D against A, and
    // the empty element, since that question was partly answered.
    EXPECT_EQ(s.wrongSingle, 4);
    EXPECT_EQ(s.wrongMulti, 1);
    EXPECT_EQ(s.wrongTF, 1);
    EXPECT_EQ(s.emptySingle, 2);
    EXPECT_EQ(s.emptyMulti, 0);
    EXPECT_EQ(s.emptyTF, 0);
    EXPECT_DOUBLE_EQ(s.scoreSingle, 1.5);
    EXPECT_DOUBLE_EQ(s.scoreMulti, 4);
    EXPECT_DOUBLE_EQ(s.scoreTF, 3);
    EXPECT_DOUBLE_EQ(s.total, 8.5);
    // Full marks include wrong and empty questions: (3 + 4 + 2) × 0.5 = 4.5 for singles, 3 × 2 for
    // multis and 2 × 3 for true/false.
    EXPECT_DOUBLE_EQ(s.fullSingle, 4.5);
    EXPECT_DOUBLE_EQ(s.fullMulti, 6);
    EXPECT_DOUBLE_EQ(s.fullTF, 6);
    EXPECT_DOUBLE_EQ(s.full, 16.5);
    EXPECT_NEAR(s.percent, 8.5 / 16.5 * 100, 1e-9);
    EXPECT_EQ(s.subjectiveEmpty, 1);
    EXPECT_EQ(s.subjectiveCount, 3);
}

TEST_F(PaperScoringTest, EmptyElementsOfAPartlyAnsweredCompoundKeepFullMarks) {
    // Leaving sub-questions empty after a wrong one must not raise the percentage.
    ASSERT_NO_FATAL_FAILURE(Store("p_wrong", {{1, "A3型题", "A,B,C", "D,,"}}));
    ASSERT_NO_FATAL_FAILURE(Store("p_right", {{1, "A3型题", "A,B,C", "A,,"}}));
    const auto wrong = Score("p_wrong", KindPoints{});
    const auto right = Score("p_right", KindPoints{});
    EXPECT_DOUBLE_EQ(wrong.fullSingle, 1.5);
    EXPECT_DOUBLE_EQ(right.fullSingle, 1.5);
    EXPECT_DOUBLE_EQ(wrong.percent, 0);
    EXPECT_NEAR(right.percent, 33.333333, 1e-5);
    // D is wrong and the two empty elements join it, which keeps all three in the full marks of
    // 1.5.
    EXPECT_EQ(wrong.wrongSingle, 3);
    EXPECT_EQ(wrong.emptySingle, 0);
}

// Full marks fall back to 1 when no question carries points, so the percentage is 0 / 1 and never
// a division by zero.
TEST_F(PaperScoringTest, NothingScorableGivesFullMarksOfOne) {
    ASSERT_NO_FATAL_FAILURE(Store("主观_卷", {{1, "简答题", "", "答"}, {2, "名词解释", "", ""}}));
    const auto s = Score("主观_卷", KindPoints{});
    EXPECT_DOUBLE_EQ(s.full, 1);
    EXPECT_DOUBLE_EQ(s.total, 0);
    EXPECT_DOUBLE_EQ(s.percent, 0);
    EXPECT_EQ(s.subjectiveCount, 2);
    EXPECT_EQ(s.subjectiveEmpty, 1);

    const auto none = Score("no such paper", KindPoints{});
    EXPECT_DOUBLE_EQ(none.full, 1);
    EXPECT_DOUBLE_EQ(none.percent, 0);
}

TEST_F(PaperScoringTest, ScoresOnlyThatPaperAndMissingSheetRowsAreUnanswered) {
    ASSERT_NO_FATAL_FAILURE(
        Store("A_卷", {{1, "单项选择题", "A", "A"}, {2, "单项选择题", "B", "B"}}));
    ASSERT_NO_FATAL_FAILURE(Store("B_卷", {{1, "单项选择题", "A", "B"}}));
    // A third question of A_卷 without an answer-sheet row.
    ASSERT_TRUE(work_->Execute(
        "INSERT INTO 测试表 (题号, 单多判, 正确项, 卷号) VALUES (3, '单项选择题', 'C', 'A_卷')"));
    // The wrong answer of B_卷 would show up in wrongSingle if the pass mixed papers.
    const auto s = Score("A_卷", KindPoints{});
    EXPECT_EQ(s.rightSingle, 2);
    EXPECT_EQ(s.wrongSingle, 0);
    EXPECT_EQ(s.emptySingle, 1);
}

// Comparing the texts alone would call these right, since an empty answer equals an empty key; the
// empty check has to win.
TEST_F(PaperScoringTest, AnEmptyAnswerIsNeverRightEvenAgainstAnEmptyKey) {
    ASSERT_NO_FATAL_FAILURE(Store("k_卷", {{1, "单项选择题", "", ""}, {2, "判断题", "", ""}}));
    const auto s = Score("k_卷", KindPoints{});
    EXPECT_EQ(s.rightSingle + s.rightTF, 0);
    EXPECT_EQ(s.emptySingle, 1);
    EXPECT_EQ(s.emptyTF, 1);
}

}  // namespace
}  // namespace tavlen::papers
