/*
 * Converts between UTF-8 and UTF-16 by way of single code points, and between UTF-16 units and
 * their little-endian bytes. Utf8ToUtf16 decodes with NextUtf8 and writes with AppendUtf16;
 * Utf16ToUtf8 joins surrogate pairs itself and writes with AppendUtf8. Malformed input does not
 * stop a conversion: it turns into kReplacement and decoding goes on behind it.
 */
#include "platform/text/utf16.h"

#include <cstdint>

namespace tavlen::platform::text {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Above U+FFFF the character becomes a surrogate pair: U+1F600 less 0x10000 is 0xF600, whose upper
// bits 0x3D give D83D and lower ten bits 0x200 give DE00.
void AppendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out.push_back(static_cast<char16_t>(c));
    } else {
        c -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    }
}

// Decodes one UTF-8 character at s[i]; advances i past it (one byte for an invalid sequence).
char32_t NextUtf8(std::string_view s, size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    size_t len;
    char32_t c;
    // The smallest code point that needs this length; a lower result means an overlong form.
    char32_t min;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2, c = b0 & 0x1F, min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3, c = b0 & 0x0F, min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4, c = b0 & 0x07, min = 0x10000;
    } else {
        ++i;
        return kReplacement;
    }
    size_t k = 1;
    for (; k < len && i + k < s.size(); ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) break;
        c = (c << 6) | (b & 0x3F);
    }
    // The byte that broke the sequence is not consumed, so a valid character there is decoded by
    // the next call.
    if (k < len) {  // cut short: replace the bytes read so far as one
        i += k;
        return kReplacement;
    }
    i += len;
    // E0 80 80 decodes to 0, below min 0x800, and ED A0 80 to the surrogate D800; each gives one
    // replacement for its three bytes.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return kReplacement;
    return c;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            out.push_back(b);
            ++i;
        } else {
            AppendUtf16(out, NextUtf8(utf8, i));
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    // A single unit needs at most three bytes, and a pair needs four for its two units, so this is
    // enough.
    out.reserve(utf16.size() * 3);
    for (size_t i = 0; i < utf16.size(); ++i) {
        char32_t c = utf16[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            // Skips the low half, which the pair has used up.
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::string Utf16LeBytes(std::u16string_view utf16) {
    std::string out(utf16.size() * 2, '\0');
    for (size_t i = 0; i < utf16.size(); ++i) {
        out[2 * i] = static_cast<char>(utf16[i] & 0xFF);
        out[2 * i + 1] = static_cast<char>(utf16[i] >> 8);
    }
    return out;
}

std::u16string FromUtf16LeBytes(std::string_view bytes) {
    // Rounds up so that an odd last byte has a unit: 3 bytes give 2 units.
    std::u16string out((bytes.size() + 1) / 2, u'\0');
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // Even positions fill the low byte and odd ones the high byte, so the units must start at
        // zero.
        out[i / 2] |= static_cast<char16_t>(i % 2 ? b << 8 : b);
    }
    return out;
}

}  // namespace tavlen::platform::text
