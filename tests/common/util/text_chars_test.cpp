#include "common/util/text_chars.h"

#include <gtest/gtest.h>

namespace tavlen::common::textchars {
namespace {

TEST(TextCharsTest, CutsByCharactersNotBytes) {
    const std::string mixed = "药学A知识";  // 3-byte CJK characters around one ASCII letter
    EXPECT_EQ(mixed.size(), 13u);
    EXPECT_EQ(CharCount(mixed), 5u);
    EXPECT_EQ(LeftChars(mixed, 2), "药学");
    EXPECT_EQ(LeftChars(mixed, 3), "药学A");
    EXPECT_EQ(LeftChars(mixed, 99), mixed);
    EXPECT_EQ(LeftChars(mixed, 0), "");
    EXPECT_EQ(RightChars(mixed, 2), "知识");
    EXPECT_EQ(RightChars(mixed, 9), mixed);
    EXPECT_EQ(MidChars(mixed, 3, 2), "A知");
    EXPECT_EQ(MidChars(mixed, 4), "知识");
    EXPECT_EQ(MidChars(mixed, 6), "");
    EXPECT_EQ(MidChars(mixed, 0, 1), "药");
    EXPECT_EQ(CharCount("😀x"), 2u);  // a 4-byte character
    EXPECT_EQ(LeftChars("😀x", 1), "😀");
}

TEST(TextCharsTest, InvalidBytesCountOneEach) {
    const std::string broken =
        "a\xE8\x8D"
        "b\xFF";  // a cut-off CJK character, a stray byte
    EXPECT_EQ(CharCount(broken), 5u);
    EXPECT_EQ(LeftChars(broken, 2), "a\xE8");
    EXPECT_EQ(RightChars(broken, 1), "\xFF");
}

TEST(TextCharsTest, AnEditBeyondTheLimitKeepsTheTextAndDropsWhatDoesNotFit) {
    struct Case {
        const char* before;
        const char* after;
        const char* kept;
    };
    const Case cases[] = {
        {"abcd", "abcd", "abcd"},       // within the limit
        {"abc", "abxc", "abxc"},        // fits
        {"abcd", "xabcd", "abcd"},      // full: typing at the start is refused
        {"abcd", "abxcd", "abcd"},      // and in the middle
        {"abc", "xyabc", "xabc"},       // a paste takes what fits
        {"abc", "a知识bc", "a知bc"},    // counted in characters
        {"abcd", "aXYd", "aXYd"},       // a replacement that fits
        {"abcd", "aXYZd", "aXYd"},      // and one that does not
        {"", "abcdef", "abcd"},         // a new text cut at the limit
        {"abcdef", "abcdefg", "abcd"},  // a text already too long is cut
    };
    for (const Case& c : cases) EXPECT_EQ(FitEdit(c.before, c.after, 4), c.kept) << c.after;
}

TEST(TextCharsTest, TrimsBlanksOnly) {
    EXPECT_EQ(TrimBlanks("  a b  "), "a b");
    EXPECT_EQ(TrimBlanks("\ta\t"), "\ta\t");
    EXPECT_EQ(TrimBlanks("   "), "");
    EXPECT_EQ(TrimBlanks(""), "");
}

}  // namespace
}  // namespace tavlen::common::textchars
