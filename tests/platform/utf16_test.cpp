/*
 * Converts between UTF-8, UTF-16 and little-endian byte strings, with U+FFFD standing in for text
 * that cannot be decoded. The byte conversions do no such replacing and must give back the same
 * units, even unpaired halves.
 */
#include "platform/text/utf16.h"

#include <gtest/gtest.h>

namespace tavlen::platform::text {
namespace {

TEST(Utf16Test, Utf8ToUtf16ReplacesInvalidSequences) {
    // A sequence cut short gives one U+FFFD for its valid start, while the two bytes of the
    // overlong form get one each.
    struct Case {
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"", u""},
        {"abc", u"abc"},
        {"药学", u"药学"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
        {"a\xFF"
         "b",
         u"a\uFFFDb"},
        {"a\xE4\xB8", u"a\uFFFD"},      // cut short
        {"\xC0\xAF", u"\uFFFD\uFFFD"},  // overlong
        {"\xED\xA0\x80", u"\uFFFD"},    // a surrogate half
        {"\xE4\xB8"
         "x",
         u"\uFFFDx"},
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16) << c.utf8;
}

TEST(Utf16Test, Utf16ToUtf8ReplacesUnpairedHalves) {
    EXPECT_EQ(Utf16ToUtf8(u"药学\U0001F600"), "药学\xF0\x9F\x98\x80");
    EXPECT_EQ(Utf16ToUtf8(std::u16string{u'a', 0xD800, u'b'}),
              "a\xEF\xBF\xBD"
              "b");
    // Both halves are present but in the wrong order, so neither pairs.
    EXPECT_EQ(Utf16ToUtf8(std::u16string{0xDC00, 0xD800}), "\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(Utf16ToUtf8(std::u16string(2, u'\0')), std::string(2, '\0'));
}

TEST(Utf16Test, LittleEndianBytes) {
    EXPECT_EQ(Utf16LeBytes(u"A\u836F"), std::string("A\0\x6F\x83", 4));
    EXPECT_EQ(FromUtf16LeBytes(std::string("A\0\x6F\x83", 4)), u"A\u836F");
    // The third byte has no partner and becomes a unit with a zero high byte.
    EXPECT_EQ(FromUtf16LeBytes("AB"
                               "C"),
              (std::u16string{0x4241, 0x0043}));
    const std::u16string odd{0xD800, 0, 0xFFFF};
    EXPECT_EQ(FromUtf16LeBytes(Utf16LeBytes(odd)), odd);
}

}  // namespace
}  // namespace tavlen::platform::text
