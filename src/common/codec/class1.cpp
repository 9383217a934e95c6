#include "common/codec/class1.h"

#include <bit>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "platform/text/gbk.h"
#include "platform/text/utf16.h"

namespace tavlen::common {
namespace {

// Tables as published for DES: bit 1 is the most significant bit.
constexpr int kIp[64] = {58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,
                         62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,
                         57, 49, 41, 33, 25, 17, 9,  1, 59, 51, 43, 35, 27, 19, 11, 3,
                         61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};
constexpr int kFp[64] = {40, 8, 48, 16, 56, 24, 64, 32, 39, 7, 47, 15, 55, 23, 63, 31,
                         38, 6, 46, 14, 54, 22, 62, 30, 37, 5, 45, 13, 53, 21, 61, 29,
                         36, 4, 44, 12, 52, 20, 60, 28, 35, 3, 43, 11, 51, 19, 59, 27,
                         34, 2, 42, 10, 50, 18, 58, 26, 33, 1, 41, 9,  49, 17, 57, 25};
constexpr int kE[48] = {32, 1,  2,  3,  4,  5,  4,  5,  6,  7,  8,  9,  8,  9,  10, 11,
                        12, 13, 12, 13, 14, 15, 16, 17, 16, 17, 18, 19, 20, 21, 20, 21,
                        22, 23, 24, 25, 24, 25, 26, 27, 28, 29, 28, 29, 30, 31, 32, 1};
constexpr int kP[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                        2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};
constexpr int kPc1[56] = {57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18,
                          10, 2,  59, 51, 43, 35, 27, 19, 11, 3,  60, 52, 44, 36,
                          63, 55, 47, 39, 31, 23, 15, 7,  62, 54, 46, 38, 30, 22,
                          14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};
constexpr int kPc2[48] = {14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,
                          26, 8,  16, 7,  27, 20, 13, 2,  41, 52, 31, 37, 47, 55, 30, 40,
                          51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};
constexpr int kShifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};
constexpr unsigned char kS[8][4][16] = {{{14, 4, 13, 1, 2, 15, 11, 8, 3, 10, 6, 12, 5, 9, 0, 7},
                                         {0, 15, 7, 4, 14, 2, 13, 1, 10, 6, 12, 11, 9, 5, 3, 8},
                                         {4, 1, 14, 8, 13, 6, 2, 11, 15, 12, 9, 7, 3, 10, 5, 0},
                                         {15, 12, 8, 2, 4, 9, 1, 7, 5, 11, 3, 14, 10, 0, 6, 13}},
                                        {{15, 1, 8, 14, 6, 11, 3, 4, 9, 7, 2, 13, 12, 0, 5, 10},
                                         {3, 13, 4, 7, 15, 2, 8, 14, 12, 0, 1, 10, 6, 9, 11, 5},
                                         {0, 14, 7, 11, 10, 4, 13, 1, 5, 8, 12, 6, 9, 3, 2, 15},
                                         {13, 8, 10, 1, 3, 15, 4, 2, 11, 6, 7, 12, 0, 5, 14, 9}},
                                        {{10, 0, 9, 14, 6, 3, 15, 5, 1, 13, 12, 7, 11, 4, 2, 8},
                                         {13, 7, 0, 9, 3, 4, 6, 10, 2, 8, 5, 14, 12, 11, 15, 1},
                                         {13, 6, 4, 9, 8, 15, 3, 0, 11, 1, 2, 12, 5, 10, 14, 7},
                                         {1, 10, 13, 0, 6, 9, 8, 7, 4, 15, 14, 3, 11, 5, 2, 12}},
                                        {{7, 13, 14, 3, 0, 6, 9, 10, 1, 2, 8, 5, 11, 12, 4, 15},
                                         {13, 8, 11, 5, 6, 15, 0, 3, 4, 7, 2, 12, 1, 10, 14, 9},
                                         {10, 6, 9, 0, 12, 11, 7, 13, 15, 1, 3, 14, 5, 2, 8, 4},
                                         {3, 15, 0, 6, 10, 1, 13, 8, 9, 4, 5, 11, 12, 7, 2, 14}},
                                        {{2, 12, 4, 1, 7, 10, 11, 6, 8, 5, 3, 15, 13, 0, 14, 9},
                                         {14, 11, 2, 12, 4, 7, 13, 1, 5, 0, 15, 10, 3, 9, 8, 6},
                                         {4, 2, 1, 11, 10, 13, 7, 8, 15, 9, 12, 5, 6, 3, 0, 14},
                                         {11, 8, 12, 7, 1, 14, 2, 13, 6, 15, 0, 9, 10, 4, 5, 3}},
                                        {{12, 1, 10, 15, 9, 2, 6, 8, 0, 13, 3, 4, 14, 7, 5, 11},
                                         {10, 15, 4, 2, 7, 12, 9, 5, 6, 1, 13, 14, 0, 11, 3, 8},
                                         {9, 14, 15, 5, 2, 8, 12, 3, 7, 0, 4, 10, 1, 13, 11, 6},
                                         {4, 3, 2, 12, 9, 5, 15, 10, 11, 14, 1, 7, 6, 0, 8, 13}},
                                        {{4, 11, 2, 14, 15, 0, 8, 13, 3, 12, 9, 7, 5, 10, 6, 1},
                                         {13, 0, 11, 7, 4, 9, 1, 10, 14, 3, 5, 12, 2, 15, 8, 6},
                                         {1, 4, 11, 13, 12, 3, 7, 14, 10, 15, 6, 8, 0, 5, 9, 2},
                                         {6, 11, 13, 8, 1, 4, 10, 7, 9, 5, 0, 15, 14, 2, 3, 12}},
                                        {{13, 2, 8, 4, 6, 15, 11, 1, 10, 9, 3, 14, 5, 0, 12, 7},
                                         {1, 15, 13, 8, 10, 3, 7, 4, 12, 5, 6, 11, 0, 14, 9, 2},
                                         {7, 11, 4, 1, 9, 12, 14, 2, 0, 6, 10, 13, 15, 3, 5, 8},
                                         {2, 1, 14, 7, 4, 10, 8, 13, 15, 12, 9, 0, 3, 5, 6, 11}}};

// A bit permutation from an inBits-wide value to an outBits-wide one, applied a byte at a time
// through lookup tables (input bytes counted from the most significant).
class BitPermutation {
  public:
    BitPermutation(const int* table, int outBits, int inBits)
        : inBits_(inBits), bytes_((inBits + 7) / 8), tables_(bytes_) {
        for (int out = 0; out < outBits; ++out) {
            const int in = table[out] - 1;  // 0 = most significant input bit
            const int byte = (in + (bytes_ * 8 - inBits)) / 8;
            const int bitInByte = 7 - (in + (bytes_ * 8 - inBits)) % 8;
            const std::uint64_t outMask = std::uint64_t{1} << (outBits - 1 - out);
            for (int v = 0; v < 256; ++v) {
                if (v & (1 << bitInByte)) tables_[byte][v] |= outMask;
            }
        }
    }
    std::uint64_t operator()(std::uint64_t in) const {
        std::uint64_t out = 0;
        for (int b = 0; b < bytes_; ++b) out |= tables_[b][(in >> (8 * (bytes_ - 1 - b))) & 0xFF];
        return out;
    }
    const std::array<std::uint64_t, 256>& table(int byte) const { return tables_[byte]; }
    // The same for a 64-bit permutation, unrolled.
    std::uint64_t Permute64(std::uint64_t in) const {
        const auto* t = tables_.data();
        return t[0][in >> 56] | t[1][(in >> 48) & 0xFF] | t[2][(in >> 40) & 0xFF] |
               t[3][(in >> 32) & 0xFF] | t[4][(in >> 24) & 0xFF] | t[5][(in >> 16) & 0xFF] |
               t[6][(in >> 8) & 0xFF] | t[7][in & 0xFF];
    }

  private:
    int inBits_;
    int bytes_;
    std::vector<std::array<std::uint64_t, 256>> tables_;
};

const BitPermutation& Ip() {
    static const BitPermutation p(kIp, 64, 64);
    return p;
}
const BitPermutation& Fp() {
    static const BitPermutation p(kFp, 64, 64);
    return p;
}

// A block is read most significant byte first.
std::uint64_t LoadBlock(const char* p) {
    std::uint64_t v = 0;
    std::memcpy(&v, p, 8);
    if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
    return v;
}

void StoreBlock(std::uint64_t v, char* p) {
    if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
    std::memcpy(p, &v, 8);
}

// The shift that brings bit `bit` (1 = most significant) of a half, rotated right by one, to
// the lowest place.
int RotatedShift(int bit) {
    return 31 - bit % 32;
}

}  // namespace

Class1::Class1(const Variant& variant) : variant_(variant) {
    if (variant.expansionEntry != 0) {
        if (variant.expansionEntry < 1 || variant.expansionEntry > 48 || variant.expansionBit < 1 ||
            variant.expansionBit > 32) {
            throw std::invalid_argument("cipher expansion entry must be 1..48 and bit 1..32");
        }
        if (variant.expansionBit != kE[variant.expansionEntry - 1]) {
            const int group = (variant.expansionEntry - 1) / 6;
            const int inGroup = (variant.expansionEntry - 1) % 6;
            const bool even = group % 2 == 0;
            changed_ = even ? Changed::InEven : Changed::InOdd;
            changedAt = (even ? 26 - 4 * group : 30 - 4 * group) + 5 - inGroup;
            selectedAt = RotatedShift(variant.expansionBit);
            standardAt = RotatedShift(kE[variant.expansionEntry - 1]);
        }
    }
    const BitPermutation p(kP, 32, 32);
    for (int j = 0; j < 8; ++j) {
        for (int six = 0; six < 64; ++six) {
            const int row = ((six >> 4) & 2) | (six & 1);
            const int col = (six >> 1) & 0xF;
            const std::uint64_t s = std::uint64_t{kS[j][row][col]} << (28 - 4 * j);
            sp_[j][six] = std::rotr(static_cast<std::uint32_t>(p(s)), 1);
        }
    }
}

std::array<unsigned char, 8> Class1::KeyBytes(std::string_view keyUtf8) {
    const std::string gbk = platform::text::Utf8ToGbk(keyUtf8);
    std::array<unsigned char, 8> key{};
    for (size_t i = 0; i < key.size() && i < gbk.size(); ++i)
        key[i] = static_cast<unsigned char>(gbk[i]);
    return key;
}

Class1::KeySchedule Class1::MakeKeySchedule(const std::array<unsigned char, 8>& key) {
    static const BitPermutation pc1(kPc1, 56, 64);
    static const BitPermutation pc2(kPc2, 48, 56);
    std::uint64_t k = 0;
    for (unsigned char b : key) k = (k << 8) | b;
    const std::uint64_t cd = pc1(k);
    std::uint32_t c = static_cast<std::uint32_t>(cd >> 28) & 0x0FFFFFFF;
    std::uint32_t d = static_cast<std::uint32_t>(cd) & 0x0FFFFFFF;
    KeySchedule schedule{};
    for (int i = 0; i < 16; ++i) {
        const int s = kShifts[i];
        c = ((c << s) | (c >> (28 - s))) & 0x0FFFFFFF;
        d = ((d << s) | (d >> (28 - s))) & 0x0FFFFFFF;
        const std::uint64_t k = pc2((std::uint64_t{c} << 28) | d);
        for (int m = 0; m < 4; ++m) {
            const auto chunk = [&](int j) {
                return static_cast<std::uint32_t>((k >> (42 - 6 * j)) & 0x3F) << (26 - 8 * m);
            };
            schedule.even[i] |= chunk(2 * m);
            schedule.odd[i] |= chunk(2 * m + 1);
        }
    }
    return schedule;
}

template <Class1::Changed where, bool decipher>
std::uint64_t Class1::Feistel(std::uint64_t block, const KeySchedule& key) const {
    const std::uint64_t x = Ip().Permute64(block);
    const auto hi = static_cast<std::uint32_t>(x >> 32);
    const auto lo = static_cast<std::uint32_t>(x);
    // Without the final swap, deciphering starts with the halves swapped to match.
    const bool swapIn = decipher && !variant_.swapAfterLastRound;
    std::uint32_t l = std::rotr(swapIn ? lo : hi, 1);
    std::uint32_t r = std::rotr(swapIn ? hi : lo, 1);
    const auto f = [&](std::uint32_t half, int round) {
        const int k = decipher ? 15 - round : round;
        std::uint32_t even = half ^ key.even[k];
        std::uint32_t odd = std::rotl(half, 4) ^ key.odd[k];
        if constexpr (where != Changed::None) {
            const std::uint32_t differs = ((half >> selectedAt) ^ (half >> standardAt)) & 1;
            if constexpr (where == Changed::InEven) {
                even ^= differs << changedAt;
            } else {
                odd ^= differs << changedAt;
            }
        }
        return sp_[0][(even >> 26) & 0x3F] ^ sp_[2][(even >> 18) & 0x3F] ^
               sp_[4][(even >> 10) & 0x3F] ^ sp_[6][(even >> 2) & 0x3F] ^
               sp_[1][(odd >> 26) & 0x3F] ^ sp_[3][(odd >> 18) & 0x3F] ^
               sp_[5][(odd >> 10) & 0x3F] ^ sp_[7][(odd >> 2) & 0x3F];
    };
    for (int i = 0; i < 16; i += 2) {
        l ^= f(r, i);
        r ^= f(l, i + 1);
    }
    // Two rounds a step: after each step l and r are the left and right halves again.
    l = std::rotl(l, 1);
    r = std::rotl(r, 1);
    const bool swapOut = decipher || variant_.swapAfterLastRound;
    return Fp().Permute64(swapOut ? (std::uint64_t{r} << 32) | l : (std::uint64_t{l} << 32) | r);
}

template <bool decipher>
std::uint64_t Class1::Block(std::uint64_t block, const KeySchedule& key) const {
    switch (changed_) {
        case Changed::InEven:
            return Feistel<Changed::InEven, decipher>(block, key);
        case Changed::InOdd:
            return Feistel<Changed::InOdd, decipher>(block, key);
        case Changed::None:
            break;
    }
    return Feistel<Changed::None, decipher>(block, key);
}

std::uint64_t Class1::EncipherBlock(std::uint64_t block, const KeySchedule& key) const {
    return Block<false>(block, key);
}

std::uint64_t Class1::DecipherBlock(std::uint64_t block, const KeySchedule& key) const {
    return Block<true>(block, key);
}

template <bool decipher>
std::string Class1::Blocks(std::string_view data, const KeySchedule& key) const {
    std::string out((data.size() + 7) / 8 * 8, '\0');
    std::memcpy(out.data(), data.data(), data.size());
    for (size_t i = 0; i < out.size(); i += 8)
        StoreBlock(Block<decipher>(LoadBlock(&out[i]), key), &out[i]);
    return out;
}

std::string Class1::EncipherBytes(std::string_view data, const KeySchedule& key) const {
    return Blocks<false>(data, key);
}

std::string Class1::DecipherBytes(std::string_view data, const KeySchedule& key) const {
    return Blocks<true>(data, key);
}

std::string Class1::md5En(std::u16string_view text, std::string_view keyUtf8) const {
    if (text.empty()) return {};
    return EncipherBytes(platform::text::Utf16LeBytes(text), MakeKeySchedule(keyUtf8));
}

std::u16string Class1::md5De(std::string_view cipherBytes, std::string_view keyUtf8) const {
    if (cipherBytes.empty()) return {};
    return platform::text::FromUtf16LeBytes(DecipherBytes(cipherBytes, MakeKeySchedule(keyUtf8)));
}

}  // namespace tavlen::common
