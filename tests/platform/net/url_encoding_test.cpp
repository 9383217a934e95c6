/*
 * Checks percent-encoding of text by its GBK bytes, and that decoding restores arbitrary bytes or
 * yields nothing when an escape is broken.
 */
#include "platform/net/url_encoding.h"

#include <gtest/gtest.h>

namespace tavlen::platform::net {
namespace {

TEST(UrlEncoding, EncodesEveryByteButTheUnreservedOnes) {
    struct Case {
        const char* utf8;
        const char* encoded;
    } cases[] = {
        {"", ""},
        {"azAZ09-_.~", "azAZ09-_.~"},
        {"a b", "a%20b"},
        {"O'Brien", "O%27Brien"},
        {"a&b=c", "a%26b%3Dc"},
        {"#%+/?", "%23%25%2B%2F%3F"},
        {"|$|", "%7C%24%7C"},
        {"中", "%D6%D0"},  // GBK bytes, upper-case hex
        {"考试", "%BF%BC%CA%D4"},
        {"😀", "%3F"},  // no GBK form: "?"
    };
    // The text is converted before it is escaped: "考试" becomes four GBK bytes and so twelve
    // characters.
    for (const Case& c : cases) EXPECT_EQ(PercentEncodeGbk(c.utf8), c.encoded) << c.utf8;
}

TEST(UrlEncoding, DecodeReversesEncodeAndRejectsBrokenEscapes) {
    // Seven written bytes plus the literal's own terminator, so a NUL stands at both ends.
    const std::string bytes = std::string("\x00\xff a'&%", 8);
    EXPECT_EQ(PercentDecode(PercentEncodeBytes(bytes)), bytes);
    // Lower-case hex is accepted, and a plain "+" stays a plus instead of turning into a space.
    EXPECT_EQ(PercentDecode("a%2bb+c"), "a+b+c");
    EXPECT_EQ(PercentDecode("%zz"), std::nullopt);
    EXPECT_EQ(PercentDecode("abc%4"), std::nullopt);
    EXPECT_EQ(PercentDecode("abc%"), std::nullopt);
}

}  // namespace
}  // namespace tavlen::platform::net
