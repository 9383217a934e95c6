/*
 * Pins down how a key and an answer become a verdict, counts and points. JudgeAnswer judges the
 * question as a whole, while the counting functions split compound keys at the commas and sort
 * each element into a group by its key: one letter, several letters, or T and F. ScoreAnswers pays
 * the right elements of each group. The tables feed one parameterised test each, so a new rule
 * usually needs just another row.
 */
#include "papers/judge_answer.h"

#include <gtest/gtest.h>

#include <string>

namespace tavlen::papers {
namespace {

struct JudgeCase {
    std::string key, answer, kind, verdict;
};

class JudgeAnswerTest : public ::testing::TestWithParam<JudgeCase> {};

TEST_P(JudgeAnswerTest, GivesTheVerdict) {
    const auto& c = GetParam();
    EXPECT_EQ(papers::JudgeAnswer(c.key, c.answer, c.kind), c.verdict)
        << "key '" << c.key << "' answer '" << c.answer << "' kind " << c.kind;
}

// Letters are compared exactly, so "b" does not match "B" and "BAD" does not match "ABD". An empty
// answer, the text 未做 and a row of bare commas all read as unanswered; trailing commas otherwise
// change nothing.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, JudgeAnswerTest,
    ::testing::Values(
        // one letter
        JudgeCase{"B", "B", "单项选择题", "正确"}, JudgeCase{"B", "C", "单项选择题", "错误"},
        JudgeCase{"B", "b", "单项选择题", "错误"}, JudgeCase{"B", "", "单项选择题", "未做"},
        JudgeCase{"B", "未做", "单项选择题", "未做"}, JudgeCase{"C", "C", "A1型题", "正确"},
        JudgeCase{"C", "D", "A1型题", "错误"}, JudgeCase{"E", "E", "A2型题", "正确"},
        JudgeCase{"E", "", "A2型题", "未做"},
        // multiple choice: sorted letters, compared as a whole
        JudgeCase{"ABD", "ABD", "多项选择题", "正确"}, JudgeCase{"ABD", "AB", "多项选择题", "错误"},
        JudgeCase{"ABD", "BAD", "多项选择题", "错误"},
        JudgeCase{"ABD", "ABDE", "多项选择题", "错误"}, JudgeCase{"ABD", "", "多项选择题", "未做"},
        // true/false: keys T/F, answers A/B
        JudgeCase{"T", "A", "判断题", "正确"}, JudgeCase{"T", "B", "判断题", "错误"},
        JudgeCase{"F", "B", "判断题", "正确"}, JudgeCase{"F", "A", "判断题", "错误"},
        JudgeCase{"T", "T", "判断题", "正确"}, JudgeCase{"T", "", "判断题", "未做"},
        // compound: one element per sub-question
        JudgeCase{"A,B,C", "A,B,C", "A3型题", "正确"},
        JudgeCase{"A,B,C", "A,B,C,,,,,,,,,,,,", "A3型题", "正确"},
        JudgeCase{"A,B,C", "A,,C", "A3型题", "错误"}, JudgeCase{"A,B,C", "D,B,C", "A3型题", "错误"},
        JudgeCase{"A,B,C", "A,B", "A3型题", "错误"}, JudgeCase{"A,B,C", ",,,", "A3型题", "未做"},
        JudgeCase{"A,B,C", "", "A3型题", "未做"}, JudgeCase{"A,BD,C", "A,BD,C", "A4型题", "正确"},
        JudgeCase{"A,BD,C", "A,DB,C", "A4型题", "错误"},
        JudgeCase{"A,B,C,", "A,B,C,,,,,,,,,,,", "B1型题", "正确"},
        JudgeCase{"A,B,C,", ",,,,,,,,,,,,,", "B1型题", "未做"},
        JudgeCase{"A,BCD", "A,BC", "案例分析题", "错误"},
        // subjective: the answer alone decides, whatever the key holds
        JudgeCase{"", "答案文字", "简答题", "主观题"}, JudgeCase{"", "", "简答题", "未做"},
        JudgeCase{"x,y", "文字", "论述题", "主观题"}, JudgeCase{"x,y", "", "论述题", "未做"},
        JudgeCase{"略", "略", "计算题", "主观题"}, JudgeCase{"", "a", "综合题", "主观题"},
        JudgeCase{"", "", "名词解释", "未做"}, JudgeCase{"", "未做", "填空题", "未做"}));

// The ending 1 stands for key elements of one letter, M for those of several letters.
struct ElementCase {
    std::string key, answer;
    int right1, wrong1, empty1, rightM, wrongM, emptyM;
};

class ElementCountTest : public ::testing::TestWithParam<ElementCase> {};

TEST_P(ElementCountTest, CountsEachGroup) {
    const auto& c = GetParam();
    using papers::CountCorrectByKind, papers::CountWrongByKind, papers::CountUnansweredByKind;
    const std::string s = "单项选择题", m = "多项选择题";
    EXPECT_EQ(CountCorrectByKind(c.key, c.answer, s), c.right1);
    EXPECT_EQ(CountWrongByKind(c.key, c.answer, s), c.wrong1);
    EXPECT_EQ(CountUnansweredByKind(c.key, c.answer, s), c.empty1);
    EXPECT_EQ(CountCorrectByKind(c.key, c.answer, m), c.rightM);
    EXPECT_EQ(CountWrongByKind(c.key, c.answer, m), c.wrongM);
    EXPECT_EQ(CountUnansweredByKind(c.key, c.answer, m), c.emptyM);
    // Every non-empty key element lands in exactly one count of its group.
    const ElementCounts e = CountElements(c.key, c.answer);
    int singles = 0, multis = 0;
    size_t start = 0;
    for (;;) {
        size_t comma = c.key.find(',', start);
        // At the last element comma is npos; the length is then still huge and substr stops at the
        // end of the key.
        std::string el = c.key.substr(start, comma - start);
        if (el.size() == 1) ++singles;
        if (el.size() > 1) ++multis;
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    EXPECT_EQ(e.right1 + e.wrong1 + e.empty1, singles);
    EXPECT_EQ(e.rightM + e.wrongM + e.emptyM, multis);
}

// In a partly answered question an empty element counts as wrong for a one-letter key but as
// unanswered for a key of several letters: "A,BD,C" with "A,," gives one right, C wrong and BD
// unanswered.
INSTANTIATE_TEST_SUITE_P(Compound, ElementCountTest,
                         ::testing::Values(
                             // an empty element of a partly answered question counts as wrong
                             ElementCase{"A,B,C", "A,,C", 2, 1, 0, 0, 0, 0},
                             ElementCase{"A,B,C", "D,,C", 1, 2, 0, 0, 0, 0},
                             ElementCase{"A,BD,C", "A,BD,E", 1, 1, 0, 1, 0, 0},
                             ElementCase{"A,BD,C", "A,,", 1, 1, 0, 0, 1, 0},
                             // a shorter answer: the missing elements are empty
                             ElementCase{"A,B,C", "A", 1, 2, 0, 0, 0, 0},
                             // nothing answered: every element is empty, none wrong
                             ElementCase{"A,B,C", ",,,", 0, 0, 3, 0, 0, 0},
                             ElementCase{"A,BD,C", "", 0, 0, 2, 0, 0, 1},
                             ElementCase{"A,BD,C", "未做", 0, 0, 2, 0, 0, 1},
                             // empty key elements and surplus answer elements belong to no group
                             ElementCase{"A,,BC,", "A,X,BC,D,E", 1, 0, 0, 1, 0, 0}));

TEST(ElementCount, TrueFalseGroupCountsTheTFKeys) {
    // T is met by A, F would need B, and the key A is outside this group, so one element is right.
    EXPECT_EQ(papers::CountCorrectByKind("T,F,A", "A,A,A", "判断题"), 1);
    EXPECT_EQ(papers::CountCorrectByKind("T,F", "T,B", "判断题"), 2);
    // A subjective kind has no group of elements, and the keys A and B are no true/false keys, so
    // both counts are 0.
    EXPECT_EQ(papers::CountCorrectByKind("A,B", "A,B", "简答题"), 0);
    EXPECT_EQ(papers::CountWrongByKind("A,B", "C,D", "判断题"), 0);
}

TEST(ScoreAnswers, PaysEachRightElementByItsGroup) {
    const KindPoints defaults;
    // A pays 0.5, BD pays 1 and the wrong E nothing.
    EXPECT_DOUBLE_EQ(papers::ScoreAnswers("A,BD,C", "A,BD,E", defaults), 1.5);
    const KindPoints points{.SingleChoicePoints = 2, .MultiChoicePoints = 3, .TrueFalsePoints = 7};
    // The sum is 2 + 3 + 2; that it equals the true/false points is chance, as no T or F key is
    // involved.
    EXPECT_DOUBLE_EQ(papers::ScoreAnswers("A,BD,C", "A,BD,C", points), 7);
    EXPECT_DOUBLE_EQ(papers::ScoreAnswers("A,BD,C", "", points), 0);
    // A short answer fills the elements from the front: "B" meets the key A and is wrong, while
    // "A" below earns the 2 points of the first element.
    EXPECT_DOUBLE_EQ(papers::ScoreAnswers("A,BD,C", "B", points), 0);
    EXPECT_DOUBLE_EQ(papers::ScoreAnswers("A,BD,C", "A", points), 2);
}

}  // namespace
}  // namespace tavlen::papers
