/*
 * Encodes text by turning UTF-8 into GBK bytes, the bytes into Base64 and then moving every
 * character's code by a fixed amount; decoding undoes these steps in the opposite order. The
 * anonymous helpers work on raw GBK or Base64 bytes, and the public methods chain them and return
 * UTF-8. The one piece of state is the shift, which must be equal on both sides for a text to come
 * back. Bad input is not reported: it turns into "?" or into zero bytes and the work goes on.
 */
#include "common/codec/jmjm.h"

#include <algorithm>

#include "platform/text/gbk.h"

namespace tavlen::common {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// 6-bit value of a Base64 character; -1 outside the alphabet.
constexpr std::array<signed char, 256> MakeDecodeTable() {
    std::array<signed char, 256> t{};
    for (auto& v : t) v = -1;
    // The bound of 64 leaves out the terminating NUL of kAlphabet, so a NUL byte stays at -1.
    for (int i = 0; i < 64; ++i)
        t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<signed char>(i);
    return t;
}
constexpr auto kDecode = MakeDecodeTable();

bool IsAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// ASCII bytes are the same in UTF-8 and GBK, so plain Base64 text skips the conversion.
std::string ToGbk(std::string_view utf8) {
    return IsAscii(utf8) ? std::string(utf8) : platform::text::Utf8ToGbk(utf8);
}

bool IsLead(unsigned char b) {
    return b >= 0x81 && b <= 0xFE;
}
// The gap at 0x7F matters after a shift: 0x817E plus 1 gives 0x817F, which is no character.
bool IsTrail(unsigned char b) {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFE);
}

// Appends the GBK bytes of code, or "?" when code is no single- or double-byte character.
void AppendCode(std::string& out, long code) {
    // The range is tested on the whole code because the casts drop higher bits: 0x18140 would
    // otherwise pass as lead 0x81 and trail 0x40.
    if (code >= 0 && code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code >= 0x8140 && code <= 0xFEFE && IsLead(static_cast<unsigned char>(code >> 8)) &&
               IsTrail(static_cast<unsigned char>(code & 0xFF))) {
        out.push_back(static_cast<char>(code >> 8));
        out.push_back(static_cast<char>(code & 0xFF));
    } else {
        out.push_back('?');
    }
}

// Shifts the code of every character of a GBK byte string by n.
std::string ShiftGbk(std::string_view gbk, int n) {
    std::string out;
    out.reserve(gbk.size());
    for (size_t i = 0; i < gbk.size(); ++i) {
        const auto b = static_cast<unsigned char>(gbk[i]);
        long code = b;
        // Lead and trail form one number, so the shift can carry into the lead: 0xB0A1 plus 5 is
        // 0xB0A6, but 0xB0FE plus 3 is 0xB101, whose trail 0x01 makes it "?".
        if (b >= 0x80 && i + 1 < gbk.size()) {
            code = b * 256L + static_cast<unsigned char>(gbk[++i]);
        } else if (b >= 0x80) {
            code = -1;  // a lead byte cut off at the end is no character
        }
        // A cut-off byte must stay at -1; adding n = 66 to it would give 65, an "A" that was never
        // there.
        AppendCode(out, code < 0 ? -1 : code + n);
    }
    return out;
}

std::string Base64EncodeBytes(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // Only the last group can hold fewer than 3 bytes; 4 bytes give groups of 3 and 1, so 8
        // characters.
        const int count = static_cast<int>(std::min<size_t>(3, bytes.size() - i));
        std::array<unsigned char, 3> q{};
        for (int k = 0; k < count; ++k) q[k] = static_cast<unsigned char>(bytes[i + k]);
        out += jmjm::EncodeQuantum(q, count);
    }
    return out;
}

std::string Base64DecodeBytes(std::string_view base64) {
    const size_t groups = base64.size() / 4;
    // The extra element is the zero byte after the last group: 8 characters give 7 bytes, and even
    // an empty input gives one.
    std::string out(groups * 3 + 1, '\0');
    for (size_t g = 0; g < groups; ++g) {
        const auto q = jmjm::DecodeQuantum(base64.substr(g * 4, 4));
        for (int k = 0; k < 3; ++k) out[g * 3 + k] = static_cast<char>(q.bytes[k]);
    }
    return out;
}

}  // namespace

std::string jmjm::EncodeQuantum(const std::array<unsigned char, 3>& bytes, int count) {
    count = std::clamp(count, 1, 3);
    std::array<unsigned char, 3> b{};
    for (int k = 0; k < count; ++k) b[k] = bytes[k];
    const unsigned v = (b[0] << 16) | (b[1] << 8) | b[2];
    std::string out(4, '=');
    // count bytes need count + 1 characters and the rest stay "=". The single byte 0x4D gives the
    // values 19 and 16, so "TQ==".
    for (int k = 0; k <= count; ++k) out[k] = kAlphabet[(v >> (18 - 6 * k)) & 0x3F];
    return out;
}

jmjm::Quantum jmjm::DecodeQuantum(std::string_view four) {
    Quantum q;
    unsigned v = 0;
    for (size_t k = 0; k < 4; ++k) {
        int six = k < four.size() ? kDecode[static_cast<unsigned char>(four[k])] : -1;
        if (six < 0) {
            // A character outside the alphabet still takes up its six bits, as zeros, so that the
            // others keep their places: "TQ==" gives 0x4D, 0, 0 with outside at 2.
            six = 0;
            ++q.outside;
        }
        v = (v << 6) | static_cast<unsigned>(six);
    }
    q.bytes = {static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 8),
               static_cast<unsigned char>(v)};
    return q;
}

std::string jmjm::BytesToText(std::string_view ansiBytes) {
    if (IsAscii(ansiBytes)) return std::string(ansiBytes);
    // Pair the bytes by the double-byte rule first, so that the GBK conversion sees only
    // single bytes below 0x80 and well-formed pairs.
    std::string gbk;
    gbk.reserve(ansiBytes.size());
    for (size_t i = 0; i < ansiBytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(ansiBytes[i]);
        if (b < 0x80) {
            gbk.push_back(static_cast<char>(b));
            continue;
        }
        const bool hasTrail = i + 1 < ansiBytes.size();
        const auto t = hasTrail ? static_cast<unsigned char>(ansiBytes[i + 1]) : 0;
        // The second byte is used up even when the pair is bad, so B0 20 41 becomes "?A" and the
        // space is lost.
        if (hasTrail) ++i;
        if (IsLead(b) && IsTrail(t)) {
            gbk.push_back(static_cast<char>(b));
            gbk.push_back(static_cast<char>(t));
        } else {
            gbk.push_back('?');
        }
    }
    return platform::text::GbkToUtf8(gbk);
}

std::string jmjm::YwEncryptCode(std::string_view utf8, int n) {
    const std::string shifted = ShiftGbk(ToGbk(utf8), n);
    return IsAscii(shifted) ? shifted : platform::text::GbkToUtf8(shifted);
}

std::string jmjm::YwRevertCode(std::string_view utf8, int n) {
    return YwEncryptCode(utf8, -n);
}

std::string jmjm::Base64Encode(std::string_view utf8) {
    return Base64EncodeBytes(ToGbk(utf8));
}

std::string jmjm::Base64Decode(std::string_view base64) {
    return BytesToText(Base64DecodeBytes(ToGbk(base64)));
}

std::string jmjm::JmEn(std::string_view utf8) const {
    if (utf8.empty()) return {};
    // Base64 characters run from "+" (0x2B) to "z" (0x7A), so shifts from -43 to 5 keep them all
    // below 0x80 and can be undone; a shift of 6 already turns "z" into "?".
    return YwEncryptCode(Base64Encode(utf8), codecShift_);
}

std::string jmjm::jmDe(std::string_view text) const {
    if (text.empty()) return {};
    const std::string base64 = ShiftGbk(ToGbk(text), -codecShift_);
    std::string out = BytesToText(Base64DecodeBytes(base64));
    // This removes the zero bytes left by padding and by the extra final byte. Erasing single
    // bytes cannot split a character, since UTF-8 uses no byte below 0x80 inside a longer one.
    std::erase_if(out, [](char c) { return c == '\n' || c == '\0'; });
    return out;
}

}  // namespace tavlen::common
