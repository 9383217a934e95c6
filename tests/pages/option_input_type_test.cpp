/*
 * Checks the string rules behind the answers: the input type of an option, the display of key and
 * given lists, and the sorting, toggling, padding and replacing of letters and list elements.
 * GetOptionInputType and FormatAnswerList can change the answer handed to them, so each check
 * starts from a freshly set variable.
 */
#include "pages/option_input_type.h"

#include <gtest/gtest.h>

#include "pages/answer_list.h"

namespace tavlen::pages {
namespace {

TEST(GetOptionInputType, ByKindAndLetter) {
    struct Case {
        const char* answer;
        const char* kind;
        char letter;
        const char* type;
    } cases[] = {
        {"A", "单项选择题", 'A', "'radio' CHECKED"},
        {"A", "单项选择题", 'B', "radio"},
        {"AC", "多项选择题", 'C', "'checkbox' CHECKED"},
        {"AC", "多项选择题", 'B', "checkbox"},
        {"T", "判断题", 'A', "'radio' CHECKED"},
        {"F", "判断题", 'A', "'radio'"},
        {"F", "判断题", 'B', "'radio' CHECKED"},
        {"A", "判断题", 'C', ""},
        {"B", "A3型题", 'B', "'radio' CHECKED"},
        {"", "A4型题", 'A', "'radio'"},
        {"A", "B1型题", 'A', "hidden"},
        {"A", "简答题", 'A', ""},
        {"", "A2型题", 'E', "radio"},
    };
    for (const Case& c : cases) {
        std::string answer = c.answer;
        EXPECT_EQ(pages::GetOptionInputType(answer, c.kind, c.letter), c.type)
            << c.kind << " " << c.answer << " " << c.letter;
    }
    // T is rewritten to the letter A, in line with the table above, where T checks option A and F
    // option B.
    std::string judge = "T";
    pages::GetOptionInputType(judge, "判断题", 'A');
    EXPECT_EQ(judge, "A");  // the caller's answer is changed
}

TEST(FormatAnswerList, KeyAndGivenLists) {
    std::string given = "A";
    EXPECT_EQ(pages::FormatAnswerList("A,B,C", given, "ksda"), " (1)A (2) (3)");
    EXPECT_EQ(given, "A" + std::string(15, ','));
    given = "A";
    EXPECT_EQ(pages::FormatAnswerList("A,B,C", given, "zqda"), " (1)A (2)B (3)C");
    given = "BD";
    // A key without commas is one answer and is shown without numbers: the key itself for "zqda",
    // the given answer for "ksda".
    EXPECT_EQ(pages::FormatAnswerList("ABD", given, "zqda"), "ABD");
    given = "BD";
    EXPECT_EQ(pages::FormatAnswerList("ABD", given, "ksda"), "BD");
    // The key sets the number of parts: "C,D" has two, so the E in third place is not shown.
    given = "C,,E";
    EXPECT_EQ(pages::FormatAnswerList("C,D", given, "ksda"), " (1)C (2)");
}

TEST(AnswerLetters, SortToggleAndElements) {
    EXPECT_EQ(zmpl("DBA"), "ABD");
    EXPECT_EQ(zmpl("A,C"), "AC");
    EXPECT_EQ(zmpl("未做B"), "B");
    EXPECT_EQ(zmpl("abc"), "");
    EXPECT_EQ(zmpl("BBA"), "AB");
    EXPECT_EQ(ToggleLetter("AC", 'B'), "ACB");
    EXPECT_EQ(ToggleLetter("ACBB", 'B'), "AC");

    std::vector<std::string> e = SplitAnswerList(PadAnswerList("B", 14));
    EXPECT_EQ(e.size(), 15u);
    // Positions count from 1 up to the third argument: 2 fills e[1], while 0 and 4 are refused.
    EXPECT_TRUE(SetAnswerElement(e, 2, 3, "A"));
    EXPECT_EQ(JoinAnswerList(e), "B,A" + std::string(13, ','));
    EXPECT_FALSE(SetAnswerElement(e, 0, 3, "A"));
    EXPECT_FALSE(SetAnswerElement(e, 4, 3, "A"));
    // A sub-question beyond the padding is kept: the list grows to the sub-question count.
    EXPECT_TRUE(SetAnswerElement(e, 17, 17, "C"));
    EXPECT_EQ(e.size(), 17u);
    EXPECT_EQ(e[16], "C");
    EXPECT_EQ(PadAnswerList("A,B", 14), "A,B");
}

}  // namespace
}  // namespace tavlen::pages
