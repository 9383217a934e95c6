#include "platform/text/gbk.h"

#include <gtest/gtest.h>

namespace tavlen::platform::text {
namespace {

TEST(GbkTest, RoundTripsAndReplacesWhatGbkLacks) {
    struct Case {
        std::string utf8;
        std::string gbk;
    } cases[] = {
        {"", ""},
        {"abc", "abc"},
        {"中文", "\xd6\xd0\xce\xc4"},
        {"a\xf0\x9f\x98\x80"
         "b",
         "a?b"},  // an emoji has no GBK form
        {"a\xff"
         "b",
         "a?b"},  // invalid UTF-8
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8ToGbk(c.utf8), c.gbk) << c.utf8;
    }
    EXPECT_EQ(GbkToUtf8("\xd6\xd0\xce\xc4"), "中文");
    EXPECT_EQ(GbkToUtf8("x\xd6"), "x?");  // a lead byte cut off at the end
    std::string big(100000, 'a');
    EXPECT_EQ(GbkToUtf8(Utf8ToGbk(big + "中")), big + "中");
}

TEST(GbkTest, ABadSequenceNeverSwallowsTheCharactersAfterIt) {
    struct Case {
        std::string in, out;
    };
    const Case fromUtf8[] = {
        {"\xe4\xb8xyz", "?xyz"},              // a cut-off character before ASCII
        {"a\xc3<b>", "a?<b>"},                //
        {"a\xf0\x9f\r\nb", "a?\r\nb"},        // a line end after a cut-off emoji
        {"\xe4\xb8\xad\xb8x", "\xd6\xd0?x"},  // a stray continuation byte
        {"x\xe4\xb8", "x?"},                  // cut off at the end: one "?"
        {"\xed\xa0\x80!", "?!"},              // a surrogate half
    };
    for (const auto& c : fromUtf8) EXPECT_EQ(Utf8ToGbk(c.in), c.out) << c.in;
    const Case fromGbk[] = {
        {"a\x81\nb", "a?\nb"},      // a lead byte before a line feed
        {"a\xb0\r\nb", "a?\r\nb"},  //
        {"a\xb0<b>", "a?<b>"},      //
        {"\xffz\xd6\xd0", "?z中"},  // a byte that leads nothing
        {"a\xaa\xa1z", "a?z"},      // a well-formed pair GBK does not map: one "?"
    };
    for (const auto& c : fromGbk) EXPECT_EQ(GbkToUtf8(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace tavlen::platform::text
