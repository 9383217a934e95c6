#pragma once
// The printable scrambled text form: Base64 of the text's GBK bytes with every character then
// shifted by a fixed amount. Texts are UTF-8 inside the program; GBK only inside the codec.
// Every operation is total: it never throws and never reads out of range.
#include <array>
#include <string>
#include <string_view>

namespace tavlen::common {

class jmjm {
  public:
    // codecShift: the shift of JmEn and jmDe (the edition's CodecShift).
    explicit jmjm(int codecShift) : codecShift_(codecShift) {}

    // "" for ""; else YwEncryptCode(Base64Encode(text), codecShift).
    std::string JmEn(std::string_view utf8) const;
    // "" for ""; else the reverse, with every LF and NUL removed (CR stays).
    std::string jmDe(std::string_view text) const;

    int codecShift() const { return codecShift_; }

    // Standard Base64 (no line breaks) of the text's GBK bytes; a character GBK lacks is "?".
    static std::string Base64Encode(std::string_view utf8);
    // Decodes every whole group of 4 characters of the text's GBK bytes into 3 bytes: padding
    // and characters outside the alphabet give zero bytes, one zero byte follows the last group,
    // a trailing partial group is ignored. The bytes become text by BytesToText (NULs kept).
    static std::string Base64Decode(std::string_view base64);
    // 4 Base64 characters of the 3 bytes, of which count (1..3) are real.
    static std::string EncodeQuantum(const std::array<unsigned char, 3>& bytes, int count);
    struct Quantum {
        std::array<unsigned char, 3> bytes{};
        int outside = 0;  // characters outside the alphabet ("=" included)
    };
    // 4 characters (missing ones count as outside the alphabet) to 3 bytes.
    static Quantum DecodeQuantum(std::string_view four);
    // GBK bytes to UTF-8 text: a byte of 0x80 or above forms one character with the byte after
    // it; a pair that is not a GBK character becomes "?".
    static std::string BytesToText(std::string_view ansiBytes);
    // Every character replaced by the character whose GBK code is its code plus n (minus n for
    // YwRevertCode); a code that is no character becomes "?".
    static std::string YwEncryptCode(std::string_view utf8, int n);
    static std::string YwRevertCode(std::string_view utf8, int n);

  private:
    int codecShift_;
};

}  // namespace tavlen::common
