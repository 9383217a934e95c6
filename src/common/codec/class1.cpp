/*
 * Enciphers and deciphers byte strings in independent 8-byte blocks with DES rounds whose
 * expansion table and last swap can vary. The constructor merges the S-boxes with the permutation
 * P and works out where a changed expansion entry takes effect; MakeKeySchedule lays out the round
 * keys to match. Text calls convert to UTF-16LE bytes and build a schedule, then Blocks pads the
 * data, picks the variant and hands pairs of blocks to Feistel. The constructor, the schedule and
 * Feistel share one bit layout, halves rotated right by one, so a change to it must be made in all
 * three.
 */
#include "common/codec/class1.h"

#include <bit>
#include <cstring>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/text/gbk.h"
#include "platform/text/utf16.h"

namespace tavlen::common {
namespace {

// Tables as published for DES: bit 1 is the most significant bit.
constexpr int kE[48] = {32, 1,  2,  3,  4,  5,  4,  5,  6,  7,  8,  9,  8,  9,  10, 11,
                        12, 13, 12, 13, 14, 15, 16, 17, 16, 17, 18, 19, 20, 21, 20, 21,
                        22, 23, 24, 25, 24, 25, 26, 27, 28, 29, 28, 29, 30, 31, 32, 1};
constexpr int kP[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                        2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};
// Picks 56 of the 64 key bits: bits 8, 16 and so on up to 64, the lowest of each key byte, do not
// occur, so they have no effect on the schedule.
constexpr int kPc1[56] = {57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18,
                          10, 2,  59, 51, 43, 35, 27, 19, 11, 3,  60, 52, 44, 36,
                          63, 55, 47, 39, 31, 23, 15, 7,  62, 54, 46, 38, 30, 22,
                          14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};
constexpr int kPc2[48] = {14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,
                          26, 8,  16, 7,  27, 20, 13, 2,  41, 52, 31, 37, 47, 55, 30, 40,
                          51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};
// The shifts add up to 28, the width of a key half, so both halves are back at their starting
// position after the last round.
constexpr int kShifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};
// Indexed by S-box, row and column; the constructor takes the row from the outer two input bits
// and the column from the inner four.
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
            // bytes_ * 8 - inBits counts the unused bits at the top of the first byte; it is 0 for
            // the widths used here (32, 56 and 64). For the first entry of kP, 16, `in` is 15,
            // which gives byte 1 and bit 0 in it, and outMask is the top bit of 32.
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
        // Each input byte contributes its own output bits, so the looked-up parts can simply be
        // ORed. Byte 0 is the most significant, as in the constructor.
        for (int b = 0; b < bytes_; ++b) out |= tables_[b][(in >> (8 * (bytes_ - 1 - b))) & 0xFF];
        return out;
    }

  private:
    int inBits_;
    int bytes_;
    std::vector<std::array<std::uint64_t, 256>> tables_;
};

// Swaps the bits of `a` at mask << shift with the bits of `b` at mask.
void SwapBits(std::uint32_t& a, std::uint32_t& b, int shift, std::uint32_t mask) {
    // `work` has a 1 wherever the two groups differ, so XORing it into both exchanges them. With
    // shift 4 and mask 0x0F, a = 0xA0 and b = 0x05 give work = 0x0F, then b = 0x0A and a = 0x50.
    // Applying the same swap twice restores both values.
    const std::uint32_t work = ((a >> shift) ^ b) & mask;
    b ^= work;
    a ^= work << shift;
}

// The initial permutation by swapping bit groups between the halves (no table to keep in the
// cache), giving each half rotated left by one.
std::pair<std::uint32_t, std::uint32_t> InitialPermutation(std::uint64_t block) {
    auto left = static_cast<std::uint32_t>(block >> 32);
    auto right = static_cast<std::uint32_t>(block);
    SwapBits(left, right, 4, 0x0F0F0F0F);
    SwapBits(left, right, 16, 0x0000FFFF);
    SwapBits(right, left, 2, 0x33333333);
    SwapBits(right, left, 8, 0x00FF00FF);
    // Turning the right half before the last exchange lines up the bits to be swapped, so that
    // exchange needs no shift. The right half then already has its rotated form, and only the left
    // is turned on return.
    right = std::rotl(right, 1);
    SwapBits(left, right, 0, 0xAAAAAAAA);
    return {std::rotl(left, 1), right};
}

// The final permutation of hi:lo, each half given rotated left by one: the above undone.
std::uint64_t FinalPermutation(std::uint32_t hi, std::uint32_t lo) {
    // The names are crossed here: `right` takes the part that `left` has in InitialPermutation,
    // and the other way round. With that in mind, the swaps below are the same ones in reverse
    // order, each being its own inverse.
    std::uint32_t right = std::rotr(hi, 1);
    std::uint32_t left = lo;
    SwapBits(left, right, 0, 0xAAAAAAAA);
    left = std::rotr(left, 1);
    SwapBits(left, right, 8, 0x00FF00FF);
    SwapBits(left, right, 2, 0x33333333);
    SwapBits(right, left, 16, 0x0000FFFF);
    SwapBits(right, left, 4, 0x0F0F0F0F);
    return (std::uint64_t{right} << 32) | left;
}

// A block is read most significant byte first.
std::uint64_t LoadBlock(const char* p) {
    std::uint64_t v = 0;
    // Copying with memcpy allows any alignment of the pointer, but 8 bytes must be readable. The
    // byte swap on little-endian machines makes the result the same on either kind.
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
    // Bit 1 normally sits at shift 31 and moves to 30 by the rotation; bit 32 sits at shift 0 and
    // wraps to 31, which is what the remainder yields.
    return 31 - bit % 32;
}

}  // namespace

Class1::Class1(const Variant& variant) : variant_(variant) {
    if (variant.expansionEntry != 0) {
        if (variant.expansionEntry < 1 || variant.expansionEntry > 48 || variant.expansionBit < 1 ||
            variant.expansionBit > 32) {
            throw std::invalid_argument("cipher expansion entry must be 1..48 and bit 1..32");
        }
        // An entry set to the bit it already selects leaves changed_ at None, so the rounds skip
        // the extra work.
        if (variant.expansionBit != kE[variant.expansionEntry - 1]) {
            // Entry 8 with bit 1 as an example: group 1 is S-box 2, read from the odd word, and
            // inGroup 1 gives changedAt = 26 + 5 - 1 = 30. The standard bit 5 is at 26 in the
            // rotated half and the chosen bit 1 at 30. The multiplier is then 2^36 + 2^32, which
            // takes both bits to place 62, that is 30 + 32.
            const int group = (variant.expansionEntry - 1) / 6;
            const int inGroup = (variant.expansionEntry - 1) % 6;
            const bool even = group % 2 == 0;
            changed_ = even ? Changed::InEven : Changed::InOdd;
            const int changedAt = (even ? 26 - 4 * group : 30 - 4 * group) + 5 - inGroup;
            const int selectedAt = RotatedShift(variant.expansionBit);
            const int standardAt = RotatedShift(kE[variant.expansionEntry - 1]);
            changedMask_ = 1u << changedAt;
            selectableMask_ = (1u << selectedAt) | (1u << standardAt);
            gather_ = (std::uint64_t{1} << (changedAt + 32 - selectedAt)) +
                      (std::uint64_t{1} << (changedAt + 32 - standardAt));
        }
    }
    const BitPermutation p(kP, 32, 32);
    for (int j = 0; j < 8; ++j) {
        for (int six = 0; six < 64; ++six) {
            // The six bits 101100 give row 2 (outer bits 1 and 0) and column 6 (inner bits 0110),
            // where S-box 1 holds 2.
            const int row = ((six >> 4) & 2) | (six & 1);
            const int col = (six >> 1) & 0xF;
            // Each S-box's four bits go to their own place before P, leaving the rest zero. The
            // eight results therefore never overlap, and the rounds can combine them with XOR.
            const std::uint64_t s = std::uint64_t{kS[j][row][col]} << (28 - 4 * j);
            sp_[j][six] = std::rotr(static_cast<std::uint32_t>(p(s)), 1);
        }
    }
}

std::array<unsigned char, 8> Class1::KeyBytes(std::string_view keyUtf8) {
    const std::string gbk = platform::text::Utf8ToGbk(keyUtf8);
    std::array<unsigned char, 8> key{};
    // The cut is made by bytes, not characters, so a two-byte GBK character may be split at the
    // eighth byte. The key text "12" gives 31 32 and six zero bytes.
    for (size_t i = 0; i < key.size() && i < gbk.size(); ++i)
        key[i] = static_cast<unsigned char>(gbk[i]);
    return key;
}

Class1::KeySchedule Class1::MakeKeySchedule(const std::array<unsigned char, 8>& key) {
    // Both permutations are built on the first call and shared by later ones, which matters
    // because md5En and md5De make a schedule on each call with a text that is not empty.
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
        // A rotation within 28 bits: the mask removes what the left shift pushes above them. The
        // shifts accumulate from round to round, so the rounds must be built in order.
        c = ((c << s) | (c >> (28 - s))) & 0x0FFFFFFF;
        d = ((d << s) | (d >> (28 - s))) & 0x0FFFFFFF;
        const std::uint64_t k = pc2((std::uint64_t{c} << 28) | d);
        for (int m = 0; m < 4; ++m) {
            // Takes the j-th group of six key bits from the top and puts it where Feistel reads
            // that S-box. For m = 1, S-box 3 goes to bits 18 to 23 of the even word and S-box 4 to
            // the same bits of the odd word.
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
std::array<std::uint64_t, 2> Class1::Feistel(std::uint64_t a, std::uint64_t b,
                                             const KeySchedule& key) const {
    // Without the final swap, deciphering starts with the halves swapped to match. The rounds
    // take the halves rotated right by one.
    const bool swapIn = decipher && !variant_.swapAfterLastRound;
    const auto halves = [swapIn](std::uint64_t block, std::uint32_t& l, std::uint32_t& r) {
        const auto [hi, lo] = InitialPermutation(block);
        // InitialPermutation delivers halves rotated left by one, so two steps to the right give
        // the rotated-right form that the round tables expect.
        l = std::rotr(swapIn ? lo : hi, 2);
        r = std::rotr(swapIn ? hi : lo, 2);
    };
    std::uint32_t la = 0, ra = 0, lb = 0, rb = 0;
    halves(a, la, ra);
    halves(b, lb, rb);
    const auto f = [&](std::uint32_t half, int round) {
        // Deciphering runs the same rounds with the keys in reverse order, 15 down to 0.
        const int k = decipher ? 15 - round : round;
        std::uint32_t even = half ^ key.even[k];
        // Rotating left by four brings the inputs of S-boxes 2, 4, 6 and 8 to the places where the
        // even word has those of 1, 3, 5 and 7. S-box 8 needs bits 28 to 32 and bit 1, which the
        // rotation makes neighbours by wrapping round.
        std::uint32_t odd = std::rotl(half, 4) ^ key.odd[k];
        if constexpr (where != Changed::None) {
            // Each of the two bits lands once at the changed place + 32, nothing else does, and
            // a carry out of it goes up: that bit of the sum is the two bits' difference.
            const auto gathered = std::uint64_t{half & selectableMask_} * gather_;
            const std::uint32_t differs = static_cast<std::uint32_t>(gathered >> 32) & changedMask_;
            // The word already contains the standard bit XORed with the key bit. XORing in the
            // difference replaces the standard bit by the chosen one and keeps the key bit; when
            // the two are equal, nothing changes.
            if constexpr (where == Changed::InEven) {
                even ^= differs;
            } else {
                odd ^= differs;
            }
        }
        // The words have two unused bits below each group of six. They still carry bits of the
        // half, so the 0x3F masks must stay.
        return sp_[0][(even >> 26) & 0x3F] ^ sp_[2][(even >> 18) & 0x3F] ^
               sp_[4][(even >> 10) & 0x3F] ^ sp_[6][(even >> 2) & 0x3F] ^
               sp_[1][(odd >> 26) & 0x3F] ^ sp_[3][(odd >> 18) & 0x3F] ^
               sp_[5][(odd >> 10) & 0x3F] ^ sp_[7][(odd >> 2) & 0x3F];
    };
    for (int i = 0; i < 16; i += 2) {
        // The second round of a step reads the half that the first has just changed, so these
        // lines cannot be reordered within one block. The lines for a and b may alternate freely.
        la ^= f(ra, i);
        lb ^= f(rb, i);
        ra ^= f(la, i + 1);
        rb ^= f(lb, i + 1);
    }
    // Two rounds a step: after each step l and r are the left and right halves again.
    const bool swapOut = decipher || variant_.swapAfterLastRound;
    const auto block = [swapOut](std::uint32_t l, std::uint32_t r) {
        // Two steps to the left turn the rotated-right halves into the rotated-left ones that
        // FinalPermutation takes. Deciphering ends with the plain block's halves exchanged
        // whatever the variant, which is why swapOut is set for it regardless of
        // swapAfterLastRound.
        l = std::rotl(l, 2);
        r = std::rotl(r, 2);
        return swapOut ? FinalPermutation(r, l) : FinalPermutation(l, r);
    };
    return {block(la, ra), block(lb, rb)};
}

template <bool decipher>
std::uint64_t Class1::Block(std::uint64_t block, const KeySchedule& key) const {
    // Feistel works on two blocks, so a single one is passed twice and the second result is
    // dropped.
    switch (changed_) {
        case Changed::InEven:
            return Feistel<Changed::InEven, decipher>(block, block, key)[0];
        case Changed::InOdd:
            return Feistel<Changed::InOdd, decipher>(block, block, key)[0];
        case Changed::None:
            break;
    }
    return Feistel<Changed::None, decipher>(block, block, key)[0];
}

std::uint64_t Class1::EncipherBlock(std::uint64_t block, const KeySchedule& key) const {
    return Block<false>(block, key);
}

std::uint64_t Class1::DecipherBlock(std::uint64_t block, const KeySchedule& key) const {
    return Block<true>(block, key);
}

template <Class1::Changed where, bool decipher>
void Class1::BlocksInPlace(std::string& data, const KeySchedule& key) const {
    // The size must be a multiple of 8, which Blocks ensures by padding. With 24 bytes the loop
    // handles 0 to 15 as a pair, and the block at 16 is left for the branch after it.
    size_t i = 0;
    for (; i + 16 <= data.size(); i += 16) {
        const auto out =
            Feistel<where, decipher>(LoadBlock(&data[i]), LoadBlock(&data[i + 8]), key);
        StoreBlock(out[0], &data[i]);
        StoreBlock(out[1], &data[i + 8]);
    }
    if (i < data.size()) {
        const std::uint64_t last = LoadBlock(&data[i]);
        StoreBlock(Feistel<where, decipher>(last, last, key)[0], &data[i]);
    }
}

template <bool decipher>
std::string Class1::Blocks(std::string_view data, const KeySchedule& key) const {
    // Rounds the size up to whole blocks: 10 bytes become 16, 16 stay 16 and 0 stays 0. The zero
    // fill supplies the padding, and the result is not cut back to the input's length, in either
    // direction.
    std::string out((data.size() + 7) / 8 * 8, '\0');
    std::memcpy(out.data(), data.data(), data.size());
    // The variant is chosen once for the whole text, not per block.
    switch (changed_) {
        case Changed::InEven:
            BlocksInPlace<Changed::InEven, decipher>(out, key);
            return out;
        case Changed::InOdd:
            BlocksInPlace<Changed::InOdd, decipher>(out, key);
            return out;
        case Changed::None:
            break;
    }
    BlocksInPlace<Changed::None, decipher>(out, key);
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
    // The schedule is built anew for each text, which suits keys that change from row to row; for
    // many texts under one key, prepare it once and call EncipherBytes.
    return EncipherBytes(platform::text::Utf16LeBytes(text), MakeKeySchedule(keyUtf8));
}

std::u16string Class1::md5De(std::string_view cipherBytes, std::string_view keyUtf8) const {
    if (cipherBytes.empty()) return {};
    // Deciphered data is a whole number of 8-byte blocks, so it splits evenly into UTF-16 units,
    // four to a block.
    return platform::text::FromUtf16LeBytes(DecipherBytes(cipherBytes, MakeKeySchedule(keyUtf8)));
}

}  // namespace tavlen::common
