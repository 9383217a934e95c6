#include "common/util/text_search.h"

#include <gtest/gtest.h>

#include "common/util/string_analyser.h"

namespace tavlen {
namespace {

TEST(HasTextContentTest, LettersDigitsOrNonAscii) {
    for (const char* yes : {"中", "7", "a", "Z", " ..x..", "é", "\x7f"}) {
        EXPECT_TRUE(common::HasTextContent(yes)) << yes;
    }
    for (const char* no : {"", "   ", " .,;:!?-_()[]{}<>/\\|'\"`~@#$%^&*+=", "\r\n\t"}) {
        EXPECT_FALSE(common::HasTextContent(no)) << no;
    }
}

TEST(IsFormLoadedTest, ComparesWithoutCase) {
    const std::vector<std::string> loaded = {"frmMain", "Frmzhzt"};
    EXPECT_TRUE(common::IsFormLoaded(loaded, "frmmain"));
    EXPECT_TRUE(common::IsFormLoaded(loaded, "FRMZHZT"));
    EXPECT_FALSE(common::IsFormLoaded(loaded, "frmMai"));
    EXPECT_FALSE(common::IsFormLoaded({}, "frmMain"));
}

TEST(InStrOutsideQuotesTest, SkipsQuotedOccurrences) {
    using common::InStrOutsideQuotes;
    struct Case {
        int start;
        const char* text;
        const char* search;
        const char* quote;
        int position;
    } cases[] = {
        {1, "ab\"x\"x", "x", "\"", 6},    // inside the pair, then after the closing quote
        {1, "abcabc", "c", "\"", 3},      // no quote: a plain search
        {1, "abcABC", "C", "\"", 6},      // case-sensitive
        {4, "abcabc", "a", "\"", 4},      // from a later start
        {1, "a\"bx", "x", "\"", 4},       // an unclosed quote opens nothing
        {1, "\"x\"", "x", "\"", 0},       //
        {1, "", "x", "\"", 0},            //
        {1, "药1学1药学", "学", "1", 6},  // digits "1" as quotes; CJK positions
        {1, "药学", "学", "1", 2},        //
        {3, "\"x\"x\"", "x", "\"", 0},    // quotes pair up from the start on
        {2, "\"x\"x\"", "x", "\"", 2},    // from 2 the first quote is at 3
        {9, "abc", "a", "\"", 0},         // start past the end
    };
    for (const auto& c : cases) {
        EXPECT_EQ(InStrOutsideQuotes(c.start, c.text, c.search, c.quote), c.position)
            << c.start << " " << c.text << " " << c.search;
    }
}

TEST(RemoveStringTest, RemovesEveryOccurrence) {
    using common::RemoveString;
    EXPECT_EQ(RemoveString("x", "\n"), "x");
    EXPECT_EQ(RemoveString("\n", "\n"), "");
    EXPECT_EQ(RemoveString("", "\n"), "");
    EXPECT_EQ(RemoveString("aABbabc", "ab"), "abc");
    EXPECT_EQ(RemoveString("aABbabc", "ab", false), "aABbc");
    EXPECT_EQ(RemoveString(std::string("a\0b\0", 4), std::string("\0", 1)), "ab");
    EXPECT_EQ(RemoveString("a\r\nb\n", "\n"), "a\rb");
    EXPECT_EQ(RemoveString("aaa", "aa"), "a");
    EXPECT_EQ(RemoveString("中文中", "中"), "文");
    EXPECT_EQ(RemoveString("abc", ""), "abc");
}

TEST(StringAnalyserTest, PiecesBetweenDelimiters) {
    common::clsStringAnalyser a;
    std::vector<std::string> pieces;
    for (auto p = a.PopWord("one,,two;three", false, {",", ";"}); p; p = a.PopWord()) {
        pieces.push_back(*p);
    }
    EXPECT_EQ(pieces, (std::vector<std::string>{"one", "", "two", "three"}));
    EXPECT_EQ(a.PopWord(), std::nullopt);

    // Default delimiter is one blank; at the same position the later delimiter wins.
    a.Restart();
    EXPECT_EQ(a.PopWord("a b"), "a");
    a.Restart();
    EXPECT_EQ(a.PopWord("xaby", false, {"ab", "a"}), "x");
    EXPECT_EQ(a.PopWord(), "by");
}

}  // namespace
}  // namespace tavlen
