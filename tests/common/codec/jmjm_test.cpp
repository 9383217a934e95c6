/*
 * Exercises a text codec that chains three steps: text to GBK bytes, bytes to Base64, and each
 * character's GBK code raised by a fixed shift. Decoding runs the chain backwards and also drops
 * NUL and LF from the result. The static steps are checked alone first, against literals and
 * OpenSSL, then through codec objects that carry the shift. The last test feeds malformed input
 * and checks properties of the output, not exact text.
 */
#include "common/codec/jmjm.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <random>
#include <string>

#include "platform/text/utf16.h"

namespace tavlen {
namespace {

// Text passes when a trip through UTF-16 and back gives the same bytes, so the check relies on the
// converter altering malformed sequences.
bool IsValidUtf8(const std::string& s) {
    return platform::text::Utf16ToUtf8(platform::text::Utf8ToUtf16(s)) == s;
}

TEST(JmjmTest, Base64EncodeIsStandardBase64OfGbkBytes) {
    struct Case {
        std::string text, base64;
    } cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"abc", "YWJj"},
        {"中", "1tA="},                 // GBK D6 D0: one "="
        {"a\xF0\x9F\x98\x80", "YT8="},  // a character GBK lacks is "?"
    };
    for (const auto& c : cases) EXPECT_EQ(common::jmjm::Base64Encode(c.text), c.base64) << c.text;

    // A fixed seed gives the same 200 strings on each run, so a failure can be repeated.
    std::mt19937 rng(3);
    for (int i = 0; i < 200; ++i) {
        std::string s(rng() % 50, ' ');
        // Values stay in 1 to 127: ASCII has the same single byte in GBK, so OpenSSL can encode
        // the string directly as the reference.
        for (auto& ch : s) ch = static_cast<char>(1 + rng() % 127);
        // Four characters for each started group of three bytes, plus the NUL that EVP_EncodeBlock
        // writes: 4 bytes need 4 * 2 + 1 = 9.
        std::string ref(4 * ((s.size() + 2) / 3) + 1, '\0');
        const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(ref.data()),
                                      reinterpret_cast<const unsigned char*>(s.data()),
                                      static_cast<int>(s.size()));
        // The returned length leaves out the terminating NUL, which must go before the comparison.
        ref.resize(n);
        ASSERT_EQ(common::jmjm::Base64Encode(s), ref);
    }
}

TEST(JmjmTest, QuantaAndBase64DecodeKeepPaddingAsZeroBytes) {
    EXPECT_EQ(common::jmjm::EncodeQuantum({'a', 'b', 'c'}, 3), "YWJj");
    // If 'x' leaked in, its high bits would turn the second character from "g" into "n".
    EXPECT_EQ(common::jmjm::EncodeQuantum({'f', 'x', 'y'}, 1),
              "Zg==");  // bytes beyond the count are 0
    EXPECT_EQ(common::jmjm::EncodeQuantum({'f', 'o', 'y'}, 2), "Zm8=");

    // Each "=" counts as outside the alphabet and contributes zero bits, so only the first byte
    // carries data.
    const auto q = common::jmjm::DecodeQuantum("Zg==");
    EXPECT_EQ(q.outside, 2);
    EXPECT_EQ(q.bytes[0], 'f');
    EXPECT_EQ(q.bytes[1], 0);
    EXPECT_EQ(common::jmjm::DecodeQuantum("Z").outside, 3);  // missing characters count as outside

    using namespace std::string_literals;
    // The result holds three bytes per whole group plus one closing zero. The s suffix keeps the
    // zeros in the expected string, which a plain literal would cut at the first one.
    EXPECT_EQ(common::jmjm::Base64Decode("YWJj"), "abc\0"s);
    EXPECT_EQ(common::jmjm::Base64Decode("Zg=="), "f\0\0\0"s);
    EXPECT_EQ(common::jmjm::Base64Decode("1tA="), "中\0\0"s);
    // Sextets 24, 0, 9, 35 pack into the bytes 60 02 63.
    EXPECT_EQ(common::jmjm::Base64Decode("Y!Jj"), "`\x02\x63\0"s);  // "!" decodes as 0
    EXPECT_EQ(common::jmjm::Base64Decode("YWJjZm9"), "abc\0"s);     // a partial group is ignored
    EXPECT_EQ(common::jmjm::Base64Decode(""), "\0"s);
}

TEST(JmjmTest, ShiftsByGbkCode) {
    EXPECT_EQ(common::jmjm::YwEncryptCode("abc", 1), "bcd");
    EXPECT_EQ(common::jmjm::YwRevertCode("bcd", 1), "abc");
    EXPECT_EQ(common::jmjm::YwEncryptCode("中", 1), "盅");  // GBK D6 D0 + 1 = D6 D1
    EXPECT_EQ(common::jmjm::YwRevertCode("盅", 1), "中");
    EXPECT_EQ(common::jmjm::YwEncryptCode("中", 0x30), "?");  // D7 00: no trail byte
    // The literal is split because "\x01a" would be read as one hex escape. 1 - 3 is negative and
    // gives "?", while 97 - 3 = 94 is "^".
    EXPECT_EQ(common::jmjm::YwRevertCode("\x01"
                                         "a",
                                         3),
              "?^");                                      // a code below 0 is no character
    EXPECT_EQ(common::jmjm::YwEncryptCode("~", 3), "?");  // 129 alone is no character
    EXPECT_EQ(common::jmjm::YwEncryptCode("", 3), "");
}

TEST(JmjmTest, BytesToTextPairsByTheDoubleByteRule) {
    EXPECT_EQ(common::jmjm::BytesToText("a\xD6\xD0"
                                        "b"),
              "a中b");
    EXPECT_EQ(common::jmjm::BytesToText("\xD6\x0A"
                                        "b"),
              "?b");                                      // the pair swallows the LF
    EXPECT_EQ(common::jmjm::BytesToText("b\xD6"), "b?");  // lead byte at the end
    // 0x80 also takes the byte after it: the two give a single "?" and no "A".
    EXPECT_EQ(common::jmjm::BytesToText("\x80\x41"), "?");
}

TEST(JmjmTest, JmEnIsTheShiftedBase64) {
    const common::jmjm codec(3);
    EXPECT_EQ(codec.JmEn("abc"), "\\ZMm");  // "YWJj" shifted by 3
    EXPECT_EQ(codec.jmDe("\\ZMm"), "abc");
    EXPECT_EQ(codec.JmEn(""), "");
    // Decoding nothing still yields the closing zero byte, so an empty result shows that jmDe
    // removes it.
    EXPECT_EQ(codec.jmDe(""), "");
}

// The back column differs from the text where decoding loses something: LF and NUL vanish, CR
// stays, and a character outside GBK returns as "?".
TEST(JmjmTest, RoundTrips) {
    struct Case {
        std::string text, back;
    } cases[] = {
        {"a", "a"},
        {"ab", "ab"},
        {"abc", "abc"},
        {"Hello, pharmacy 2012!", "Hello, pharmacy 2012!"},
        {"药", "药"},  // one character: the padding zeros are removed
        {"阿司匹林的主要不良反应是什么？", "阿司匹林的主要不良反应是什么？"},
        {"维生素C 500mg，每日3次。", "维生素C 500mg，每日3次。"},
        {"第一行\r\n第二行\r\n", "第一行\r第二行\r"},
        {"a\nb", "ab"},
        {std::string("x\0y", 3), "xy"},
        {"表情\xF0\x9F\x98\x80", "表情?"},  // GBK lacks the emoji
        {"<b>[pic1.gif]</b>", "<b>[pic1.gif]</b>"},
    };
    for (int shift = 1; shift <= 4; ++shift) {
        const common::jmjm codec(shift);
        for (const auto& c : cases) {
            const std::string stored = codec.JmEn(c.text);
            EXPECT_EQ(stored.size() % 4, 0u);
            // The highest Base64 letter is "z", 122, and the largest shift makes it 126. Stored
            // text therefore stays ASCII, one byte per character, which also keeps its length a
            // multiple of four.
            for (char ch : stored) ASSERT_LT(static_cast<unsigned char>(ch), 127) << c.text;
            EXPECT_EQ(codec.jmDe(stored), c.back) << "shift " << shift << ": " << c.text;
        }
    }
    const std::string big(30000, 'x');
    // 30002 GBK bytes leave two in the last group, so the final character sits right before a
    // padding zero.
    EXPECT_EQ(common::jmjm(3).jmDe(common::jmjm(3).JmEn(big + "尾")), big + "尾");
}

TEST(JmjmTest, GarbageNeverCrashesAndGivesCleanText) {
    const common::jmjm codec(3);
    std::vector<std::string> inputs = {
        "=",
        "====",
        "abc",
        "\xFF\xFE\xFD",
        "中文乱码内容",
        "\x01\x02\x03\x04",
        "\xC3",
        "\xE4\xB8",
        "~~~~~~~~",
        std::string(4, '\0'),
        "]]]]\r\n",
        "???",
        "\xED\xA0\x80\xED\xB0\x80",  // surrogates in UTF-8
    };
    std::mt19937 rng(11);
    for (int i = 0; i < 300; ++i) {
        std::string s(rng() % 40, ' ');
        // The cast keeps the low eight bits, so NUL, control and high bytes can all occur.
        for (auto& ch : s) ch = static_cast<char>(rng());
        inputs.push_back(s);
    }
    for (const auto& in : inputs) {
        const std::string out = codec.jmDe(in);
        EXPECT_EQ(out.find('\0'), std::string::npos);
        EXPECT_EQ(out.find('\n'), std::string::npos);
        // Even input that is not UTF-8 must decode to well-formed text. The two calls below have
        // no expected value; they only have to return.
        EXPECT_TRUE(IsValidUtf8(out)) << in;
        (void)common::jmjm::Base64Decode(in);
        (void)common::jmjm::YwEncryptCode(in, 200);
    }
}

}  // namespace
}  // namespace tavlen
