// The block cipher against OpenSSL's DES (standard mode) and by round trips and pinned vectors
// (the edition's variant).
#define OPENSSL_SUPPRESS_DEPRECATED
#include "common/codec/class1.h"

#include <gtest/gtest.h>
#include <openssl/des.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/text/utf16.h"

namespace tavlen {
namespace {

using Bytes8 = std::array<unsigned char, 8>;

std::uint64_t ToWord(const Bytes8& b) {
    std::uint64_t v = 0;
    for (unsigned char c : b) v = (v << 8) | c;
    return v;
}

Bytes8 ToBytes(std::uint64_t v) {
    Bytes8 b{};
    for (int i = 7; i >= 0; --i, v >>= 8) b[i] = static_cast<unsigned char>(v);
    return b;
}

std::uint64_t OpensslDes(std::uint64_t key, std::uint64_t block, bool encipher) {
    Bytes8 k = ToBytes(key), in = ToBytes(block), out{};
    DES_key_schedule ks;
    DES_set_key_unchecked(reinterpret_cast<const_DES_cblock*>(k.data()), &ks);
    DES_ecb_encrypt(reinterpret_cast<const_DES_cblock*>(in.data()),
                    reinterpret_cast<DES_cblock*>(out.data()), &ks,
                    encipher ? DES_ENCRYPT : DES_DECRYPT);
    return ToWord(out);
}

// The initial permutation built from its regular pattern (not from a typed table), and its
// inverse: used to check the relation between the swapped and unswapped outputs.
std::uint64_t Permute(std::uint64_t in, const std::array<int, 64>& from) {
    std::uint64_t out = 0;
    for (int i = 0; i < 64; ++i) out = (out << 1) | ((in >> (63 - from[i])) & 1);
    return out;
}
std::array<int, 64> IpFrom() {
    std::array<int, 64> t{};
    for (int i = 0; i < 64; ++i) {
        const int row = i / 8, col = i % 8;
        t[i] = (row < 4 ? 58 + 2 * row : 57 + 2 * (row - 4)) - 8 * col - 1;
    }
    return t;
}
std::array<int, 64> FpFrom() {
    std::array<int, 64> ip = IpFrom(), fp{};
    for (int i = 0; i < 64; ++i) fp[ip[i]] = i;
    return fp;
}

const common::Class1::Variant kEditionVariant{13, 10, false};

TEST(Class1Test, StandardModeIsDesOnKnownAnswers) {
    const common::Class1 des(common::Class1::StandardDes());
    struct Case {
        std::uint64_t key, plain, cipher;
    } cases[] = {
        {0x133457799BBCDFF1, 0x0123456789ABCDEF, 0x85E813540F0AB405},
        {0x0123456789ABCDEF, 0x4E6F772069732074 /* "Now is t" */, 0x3FA40E8A984D4815},
        {0x0101010101010101, 0x8000000000000000, 0x95F8A5E5DD31D900},
    };
    for (const auto& c : cases) {
        const auto ks = common::Class1::MakeKeySchedule(ToBytes(c.key));
        const std::uint64_t expected = OpensslDes(c.key, c.plain, true);
        EXPECT_EQ(expected, c.cipher);
        EXPECT_EQ(des.EncipherBlock(c.plain, ks), expected) << std::hex << c.key;
        EXPECT_EQ(des.DecipherBlock(expected, ks), c.plain) << std::hex << c.key;
    }
}

TEST(Class1Test, StandardModeMatchesDesOnRandomBlocks) {
    const common::Class1 des(common::Class1::StandardDes());
    std::mt19937_64 rng(20120810);
    for (int i = 0; i < 2000; ++i) {
        const std::uint64_t key = rng(), block = rng();
        const auto ks = common::Class1::MakeKeySchedule(ToBytes(key));
        ASSERT_EQ(des.EncipherBlock(block, ks), OpensslDes(key, block, true)) << i;
        ASSERT_EQ(des.DecipherBlock(block, ks), OpensslDes(key, block, false)) << i;
    }
}

TEST(Class1Test, WithoutFinalSwapTheHalvesOfTheLastRoundTradePlaces) {
    const common::Class1 noSwap(common::Class1::Variant{0, 0, false});
    const auto ip = IpFrom(), fp = FpFrom();
    std::mt19937_64 rng(46);
    for (int i = 0; i < 200; ++i) {
        const std::uint64_t key = rng(), block = rng();
        const auto ks = common::Class1::MakeKeySchedule(ToBytes(key));
        const std::uint64_t des = Permute(OpensslDes(key, block, true), ip);
        const std::uint64_t expected = Permute((des << 32) | (des >> 32), fp);
        const std::uint64_t got = noSwap.EncipherBlock(block, ks);
        ASSERT_EQ(got, expected) << i;
        ASSERT_EQ(noSwap.DecipherBlock(got, ks), block) << i;
    }
}

TEST(Class1Test, EditionVariantRoundTripsAndDiffersFromDes) {
    const common::Class1 variant(kEditionVariant);
    const common::Class1 changedEOnly(common::Class1::Variant{13, 10, true});
    std::mt19937_64 rng(7);
    int sameAsDes = 0, sameAsSwapVariant = 0;
    for (int i = 0; i < 2000; ++i) {
        const std::uint64_t key = rng(), block = rng();
        const auto ks = common::Class1::MakeKeySchedule(ToBytes(key));
        const std::uint64_t c = variant.EncipherBlock(block, ks);
        ASSERT_EQ(variant.DecipherBlock(c, ks), block) << i;
        ASSERT_EQ(changedEOnly.DecipherBlock(changedEOnly.EncipherBlock(block, ks), ks), block);
        sameAsDes += c == OpensslDes(key, block, true);
        sameAsSwapVariant += changedEOnly.EncipherBlock(block, ks) == OpensslDes(key, block, true);
    }
    EXPECT_EQ(sameAsDes, 0);
    EXPECT_EQ(sameAsSwapVariant, 0);  // the changed entry alone already changes the cipher
}

TEST(Class1Test, EditionVariantPinnedVectors) {
    // Computed once with this engine and checked by deciphering; the demo bank depends on them.
    const common::Class1 variant(kEditionVariant);
    struct Case {
        std::uint64_t key, plain, cipher;
    } cases[] = {
        {0x133457799BBCDFF1, 0x0123456789ABCDEF, 0x7853AEB8D9EA92D9},
        {0x0123456789ABCDEF, 0x4E6F772069732074, 0xACF5E56D199BEAB8},
        {0x0000000000000000, 0x0000000000000000, 0x5B8099FE71FFB808},
    };
    for (const auto& c : cases) {
        const auto ks = common::Class1::MakeKeySchedule(ToBytes(c.key));
        EXPECT_EQ(variant.EncipherBlock(c.plain, ks), c.cipher) << std::hex << c.key;
        EXPECT_EQ(variant.DecipherBlock(c.cipher, ks), c.plain) << std::hex << c.key;
    }
}

// Every group of the expansion table may hold the changed entry, the wrapping ends included;
// vectors computed with the earlier, table-per-byte expansion.
TEST(Class1Test, AChangedEntryInAnyGroupGivesThePinnedBlocks) {
    struct Case {
        int entry, bit;
        std::uint64_t cipher;
    } cases[] = {
        {1, 5, 0xdde385c81db87aa7},   {7, 1, 0x611068591237bdd6},   {12, 30, 0xbf2b64ee2c77842c},
        {19, 32, 0x5c5471e14d5236d0}, {26, 3, 0xa0afe1cd70b5327b},  {36, 17, 0x39981ed6983b4e9e},
        {43, 8, 0x029923e32366a587},  {48, 31, 0xcbd7b620e5e0d178}, {13, 1, 0x6b939e4506650ccd},
    };
    const std::uint64_t key = 0x133457799BBCDFF1, plain = 0x0123456789ABCDEF;
    const auto ks = common::Class1::MakeKeySchedule(ToBytes(key));
    for (const auto& c : cases) {
        const common::Class1 variant(common::Class1::Variant{c.entry, c.bit, false});
        EXPECT_EQ(variant.EncipherBlock(plain, ks), c.cipher)
            << std::hex << "0x" << variant.EncipherBlock(plain, ks) << std::dec << " entry "
            << c.entry;
        EXPECT_EQ(variant.DecipherBlock(c.cipher, ks), plain) << c.entry;
    }
}

TEST(Class1Test, InvalidVariantIsRejected) {
    EXPECT_THROW(common::Class1(common::Class1::Variant{49, 1, false}), std::invalid_argument);
    EXPECT_THROW(common::Class1(common::Class1::Variant{13, 0, false}), std::invalid_argument);
    EXPECT_THROW(common::Class1(common::Class1::Variant{-1, 5, false}), std::invalid_argument);
}

TEST(Class1Test, TextEdgeCases) {
    const common::Class1 c(kEditionVariant);
    const std::string key = "执业药师资格";

    EXPECT_EQ(c.md5En(u"", key), "");
    EXPECT_EQ(c.md5De("", key), u"");

    // 4 characters -> 4 characters (8 bytes); 1 character -> 4 characters, deciphered with 3 NULs.
    EXPECT_EQ(c.md5En(u"abcd", key).size(), 8u);
    const std::string one = c.md5En(u"药", key);
    EXPECT_EQ(one.size(), 8u);
    EXPECT_EQ(c.md5De(one, key), std::u16string(u"药\0\0\0", 4));

    // Only the first 8 GBK bytes of the key count; a short key is padded with zero bytes.
    EXPECT_EQ(c.md5En(u"texttext", "执业药师资格"), c.md5En(u"texttext", "执业药师"));
    EXPECT_NE(c.md5En(u"texttext", "执业药师"), c.md5En(u"texttext", "执业药"));
    EXPECT_EQ(c.md5En(u"texttext", "123456789"), c.md5En(u"texttext", "12345678"));
    EXPECT_EQ(c.md5En(u"texttext", "abc"), c.md5En(u"texttext", std::string("abc\0\0\0\0\0", 8)));
    EXPECT_EQ(common::Class1::KeyBytes("abc"), (Bytes8{'a', 'b', 'c', 0, 0, 0, 0, 0}));
    EXPECT_EQ(common::Class1::KeyBytes("执业药师资格"),
              (Bytes8{0xD6, 0xB4, 0xD2, 0xB5, 0xD2, 0xA9, 0xCA, 0xA6}));

    // Electronic codebook: equal blocks give equal cipher blocks.
    const std::string two = c.md5En(u"ABCDABCD", key);
    ASSERT_EQ(two.size(), 16u);
    EXPECT_EQ(two.substr(0, 8), two.substr(8, 8));

    // A wrong key gives other characters, not an error; the right key gives the text back,
    // its NUL and surrogate pair included, followed by the padding NULs.
    const std::u16string text = std::u16string(u"鉴别 ABC\u0000\U0001F600", 9);
    ASSERT_EQ(text[6], u'\0');
    const std::string stored = c.md5En(text, key);
    ASSERT_EQ(stored.size(), 24u);
    const std::u16string wrong = c.md5De(stored, "other");
    ASSERT_EQ(wrong.size(), 12u);
    EXPECT_NE(wrong.substr(0, text.size()), text);
    EXPECT_EQ(c.md5De(stored, key), text + std::u16string(3, u'\0'));

    // Odd or short cipher bytes are padded before deciphering: no read out of range.
    EXPECT_EQ(c.md5De("abc", key).size(), 4u);
}

// Texts of one to five blocks, deciphered two blocks at a time with a lone last block: each
// block as the cipher gives it alone, in its place; in standard mode, as OpenSSL's DES.
TEST(Class1Test, TextsOfSeveralBlocksAreTheirBlocksInOrder) {
    const common::Class1 des(common::Class1::StandardDes());
    const common::Class1 variant(kEditionVariant);
    std::mt19937_64 rng(20121218);
    for (const std::size_t blocks : {1u, 2u, 3u, 4u, 5u}) {
        const std::uint64_t key = rng();
        const auto ks = common::Class1::MakeKeySchedule(ToBytes(key));
        std::string text;
        std::vector<std::uint64_t> words;
        for (std::size_t i = 0; i < blocks; ++i) {
            words.push_back(rng());
            const Bytes8 b = ToBytes(words.back());
            text.append(b.begin(), b.end());
        }
        const auto wordAt = [](const std::string& s, std::size_t i) {
            Bytes8 b{};
            std::copy_n(s.begin() + static_cast<std::ptrdiff_t>(8 * i), 8, b.begin());
            return ToWord(b);
        };
        const std::string desOut = des.DecipherBytes(text, ks);
        const std::string variantIn = variant.EncipherBytes(text, ks);
        const std::string variantOut = variant.DecipherBytes(text, ks);
        ASSERT_EQ(desOut.size(), text.size());
        for (std::size_t i = 0; i < blocks; ++i) {
            EXPECT_EQ(wordAt(desOut, i), OpensslDes(key, words[i], false)) << blocks << ' ' << i;
            EXPECT_EQ(wordAt(variantIn, i), variant.EncipherBlock(words[i], ks)) << blocks;
            EXPECT_EQ(wordAt(variantOut, i), variant.DecipherBlock(words[i], ks)) << blocks;
        }
        EXPECT_EQ(variant.DecipherBytes(variantIn, ks), text) << blocks;
    }
}

TEST(Class1Test, StandardModeTextIsDesOverUtf16Le) {
    const common::Class1 des(common::Class1::StandardDes());
    const std::string bytes = platform::text::Utf16LeBytes(u"Now ");  // 8 bytes: one block
    Bytes8 b{};
    std::copy(bytes.begin(), bytes.end(), b.begin());
    const std::uint64_t expected = OpensslDes(0x6B65790000000000 /* "key" */, ToWord(b), true);
    const std::string got = des.md5En(u"Now ", "key");
    Bytes8 g{};
    std::copy(got.begin(), got.end(), g.begin());
    EXPECT_EQ(ToWord(g), expected);
}

}  // namespace
}  // namespace tavlen
