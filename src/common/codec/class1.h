#pragma once
// The bank-text block cipher: DES in electronic-codebook mode over the UTF-16LE bytes of a text,
// with one entry of the expansion table changed and no swap of the halves after the last round
// (the edition's variant). With the standard table and the swap it is plain DES.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavlen::common {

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

    // The 16 round keys, each split in the two words the rounds combine with the right half:
    // the key bits of the odd-numbered S-boxes (1, 3, 5, 7) in `even`, the others in `odd`, each
    // six bits where the rotated half brings that S-box's input.
    struct KeySchedule {
        std::array<std::uint32_t, 16> even{};
        std::array<std::uint32_t, 16> odd{};
    };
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
    // Where the changed expansion entry is read: nowhere (the standard table), in the word of
    // the odd-numbered S-boxes or in the other.
    enum class Changed { None, InEven, InOdd };
    // Two blocks at a time: their rounds do not depend on each other, so the processor runs
    // them side by side.
    template <Changed where, bool decipher>
    std::array<std::uint64_t, 2> Feistel(std::uint64_t a, std::uint64_t b,
                                         const KeySchedule& key) const;
    template <bool decipher>
    std::uint64_t Block(std::uint64_t block, const KeySchedule& key) const;
    template <bool decipher>
    std::string Blocks(std::string_view data, const KeySchedule& key) const;
    template <Changed where, bool decipher>
    void BlocksInPlace(std::string& data, const KeySchedule& key) const;

    Variant variant_;
    // The rounds keep both halves rotated right by one bit: then every S-box's six expanded
    // input bits lie side by side, in the half (S-boxes 1, 3, 5, 7) or in the half rotated left
    // by four (S-boxes 2, 4, 6, 8). The changed entry of the edition's table is mended by one
    // bit: the difference of the two bits it may select, put in its place.
    Changed changed_ = Changed::None;
    // Without a shift by a variable in the rounds: the changed bit in its word, the two bits the
    // entry may select in the rotated half, and the multiplier that adds them both at the
    // changed bit's place + 32, where their sum's bit is their difference.
    std::uint32_t changedMask_ = 0;
    std::uint32_t selectableMask_ = 0;
    std::uint64_t gather_ = 0;
    // S-box j and the permutation P in one, the result rotated like the halves: indexed by the
    // 6 input bits.
    std::array<std::array<std::uint32_t, 64>, 8> sp_{};
};

}  // namespace tavlen::common
