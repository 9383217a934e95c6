/*
 * Converts bank texts between plain UTF-8 and their stored cipher bytes, and makes and checks row
 * tags. Encode runs the text through JmEn, widens it to UTF-16LE and enciphers it under the bank
 * key; Decode takes the same steps backwards. Tags skip the JmEn step and use the row id as key,
 * so their key schedule is built per call, while the bank key's is built once in the constructor.
 */
#include "common/codec/bank_text.h"

#include <algorithm>

#include "common/settings/edition_profile.h"
#include "platform/text/utf16.h"

namespace tavlen::common {
namespace {

// UTF-16LE bytes of an ASCII text (the JmEn form): each byte followed by a zero byte.
std::string AsciiToUtf16LeBytes(std::string_view ascii) {
    std::string out(ascii.size() * 2, '\0');
    // Only the even places are written; the high bytes keep the zeros from the constructor. "A1"
    // becomes 41 00 31 00.
    for (size_t i = 0; i < ascii.size(); ++i) out[2 * i] = ascii[i];
    return out;
}

// The deciphered UTF-16LE bytes as UTF-8. JmEn texts are ASCII, so the usual case needs no
// conversion; anything else (a wrong key, damaged bytes) goes the general way.
std::string Utf16LeBytesToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() / 2);
    // A single byte left at the end is not read by this loop.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto lo = static_cast<unsigned char>(bytes[i]);
        // One unit outside ASCII discards what was gathered so far and converts the whole input
        // again from its start.
        if (bytes[i + 1] != 0 || lo >= 0x80)
            return platform::text::Utf16ToUtf8(platform::text::FromUtf16LeBytes(bytes));
        out.push_back(static_cast<char>(lo));
    }
    return out;
}

std::string IdKey(std::int64_t id) {
    return std::to_string(id);
}

}  // namespace

Class1::Variant Class1::EditionVariant(const EditionProfile& edition) {
    return {edition.CipherExpansionEntry, edition.CipherExpansionBit, false};
}

BankTextCodec::BankTextCodec(const EditionProfile& edition)
    : BankTextCodec(edition.BankCipherKey, edition.CodecShift, Class1::EditionVariant(edition)) {}

BankTextCodec::BankTextCodec(std::string_view bankCipherKey, int codecShift,
                             const Class1::Variant& variant)
    : codec_(codecShift), cipher_(variant), bankKey_(Class1::MakeKeySchedule(bankCipherKey)) {}

std::string BankTextCodec::Encode(std::string_view utf8) const {
    if (utf8.empty()) return {};
    return cipher_.EncipherBytes(AsciiToUtf16LeBytes(codec_.JmEn(utf8)), bankKey_);
}

platform::db::Value BankTextCodec::EncodeValue(std::string_view utf8) const {
    return platform::db::Value::Blob(Encode(utf8));
}

std::string BankTextCodec::Decode(std::string_view storedBytes) const {
    if (storedBytes.empty()) return {};
    return codec_.jmDe(Utf16LeBytesToUtf8(cipher_.DecipherBytes(storedBytes, bankKey_)));
}

std::string BankTextCodec::Decode(const platform::db::Value& stored) const {
    return Decode(std::string_view(stored.bytes()));
}

std::string BankTextCodec::Tag(std::string_view subject, std::string_view chapter,
                               std::string_view category, std::int64_t id) const {
    // The parts are joined without separators, in an order CheckTag must repeat exactly.
    std::string plain;
    plain.append(subject).append(chapter).append(category);
    return cipher_.md5En(platform::text::Utf8ToUtf16(plain), IdKey(id));
}

bool BankTextCodec::CheckTag(std::string_view tagBytes, std::string_view subject,
                             std::string_view chapter, std::string_view category,
                             std::int64_t id) const {
    std::u16string plain = cipher_.md5De(tagBytes, IdKey(id));
    // Enciphering pads to 8 bytes, so a five-character text (10 bytes, padded to 16) comes back
    // with three NULs that would spoil the comparison.
    std::erase(plain, u'\0');
    std::string expected;
    expected.append(subject).append(chapter).append(category);
    return plain == platform::text::Utf8ToUtf16(expected);
}

std::string EncodeBankText(const BankTextCodec& codec, std::string_view text) {
    return codec.Encode(text);
}

}  // namespace tavlen::common
