#include <gtest/gtest.h>

#include "platform/text/gbk.h"

namespace tavlen::text {
namespace {

TEST(GbkTest, RoundTripsAndReplacesWhatGbkLacks) {
    struct Case {
        std::string utf8;
        std::string gbk;
    } cases[] = {
        {"", ""},
        {"abc", "abc"},
        {"中文", "\xd6\xd0\xce\xc4"},
        {"a\xf0\x9f\x98\x80" "b", "a?b"},  // an emoji has no GBK form
        {"a\xff" "b", "a?b"},               // invalid UTF-8
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8ToGbk(c.utf8), c.gbk) << c.utf8;
    }
    EXPECT_EQ(GbkToUtf8("\xd6\xd0\xce\xc4"), "中文");
    EXPECT_EQ(GbkToUtf8("x\xd6"), "x?");  // a lead byte cut off at the end
    std::string big(100000, 'a');
    EXPECT_EQ(GbkToUtf8(Utf8ToGbk(big + "中")), big + "中");
}

}  // namespace
}  // namespace tavlen::text
