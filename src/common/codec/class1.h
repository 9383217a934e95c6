#pragma once
// The bank-text block cipher: DES in electronic-codebook mode over the UTF-16LE bytes of a text,
// with one entry of the expansion table changed and no swap of the halves after the last round
// (the edition's variant). With the standard table and the swap it is plain DES.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavlen {

struct EditionProfile;

class Class1 {
  public:
    struct Variant {
        int expansionEntry = 0;  // 1..48: the expansion entry that is changed; 0 = standard table
        int expansionBit = 0;    // 1..32: the bit of the right half that entry selects instead
        bool swapAfterLastRound = false;
    };
    // Plain DES.
    static Variant StandardDes() { return {0, 0, true}; }
    // The edition's variant: its expansion entry and bit, no final swap.
    static Variant EditionVariant(const EditionProfile& edition);

    // Fills the tables. Throws std::invalid_argument for an entry or bit out of range.
    explicit Class1(const Variant& variant);

    // The 16 round keys (48 bits each, in the low bits).
    using KeySchedule = std::array<std::uint64_t, 16>;
    // The key text's first 8 GBK bytes, zero bytes appended when there are fewer.
    static std::array<unsigned char, 8> KeyBytes(std::string_view keyUtf8);
    static KeySchedule MakeKeySchedule(const std::array<unsigned char, 8>& key);
    static KeySchedule MakeKeySchedule(std::string_view keyUtf8) {
        return MakeKeySchedule(KeyBytes(keyUtf8));
    }

    // Cipher bytes of the text's UTF-16LE bytes (zero bytes appended up to a multiple of 8);
    // "" for "".
    std::string md5En(std::u16string_view text, std::string_view keyUtf8) const;
    // The deciphered text, padding kept (up to 3 trailing NULs); "" for "". Bytes that are not a
    // multiple of 8 are padded with zero bytes first. A wrong key gives meaningless characters.
    std::u16string md5De(std::string_view cipherBytes, std::string_view keyUtf8) const;

    // The same on bytes with a prepared key: data padded with zero bytes to a multiple of 8.
    std::string EncipherBytes(std::string_view data, const KeySchedule& key) const;
    std::string DecipherBytes(std::string_view data, const KeySchedule& key) const;
    // One 8-byte block, the first byte most significant.
    std::uint64_t EncipherBlock(std::uint64_t block, const KeySchedule& key) const;
    std::uint64_t DecipherBlock(std::uint64_t block, const KeySchedule& key) const;

    const Variant& variant() const { return variant_; }

  private:
    std::uint64_t Feistel(std::uint64_t block, const KeySchedule& key, bool decipher) const;
    std::uint32_t Round(std::uint32_t right, std::uint64_t roundKey) const;

    Variant variant_;
    // Expansion: one table per byte of the right half, giving the 48 expanded bits.
    std::array<std::array<std::uint64_t, 256>, 4> expand_{};
    // S-box j and the permutation P in one: indexed by the 6 input bits.
    std::array<std::array<std::uint32_t, 64>, 8> sp_{};
};

}  // namespace tavlen
