/*
 * Converts ASCII to its full-width forms and back, working directly on UTF-8 bytes. Both
 * directions copy what they do not recognise unchanged, so other characters and malformed bytes
 * pass through.
 */
#include "pages/full_width.h"

namespace tavlen::pages {
namespace {

void AppendUtf8(char32_t cp, std::string& out) {
    // Only code points of the three-byte range come here.
    out += static_cast<char>(0xE0 | (cp >> 12));
    // U+FF01 is built as EF BC 81: the top four bits, then two groups of six.
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
}

}  // namespace

std::string ToFullWidth(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size() * 3);
    // Bytes of multi-byte characters are 0x80 or above, so none is mistaken for ASCII.
    for (char ch : utf8) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c == ' ')
            AppendUtf8(0x3000, out);
        else if (c >= 0x21 && c <= 0x7E)
            AppendUtf8(0xFF01 + (c - 0x21), out);
        else
            out += ch;
    }
    return out;
}

std::string ToHalfWidth(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        // The wanted characters start with EF or E3; the length test keeps a cut-off sequence from
        // being read past the end.
        if ((c == 0xEF || c == 0xE3) && i + 2 < utf8.size()) {
            char32_t cp = ((c & 0x0F) << 12) |
                          ((static_cast<unsigned char>(utf8[i + 1]) & 0x3F) << 6) |
                          (static_cast<unsigned char>(utf8[i + 2]) & 0x3F);
            bool continuation = (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80 &&
                                (static_cast<unsigned char>(utf8[i + 2]) & 0xC0) == 0x80;
            if (continuation && cp >= 0xFF01 && cp <= 0xFF5E) {
                // EF BC A1 decodes to U+FF21 and gives 0x41, "A". The loop's own step adds the
                // third byte to the two skipped here.
                out += static_cast<char>(0x21 + (cp - 0xFF01));
                i += 2;
                continue;
            }
            if (continuation && cp == 0x3000) {
                out += ' ';
                i += 2;
                continue;
            }
        }
        out += utf8[i];
    }
    return out;
}

}  // namespace tavlen::pages
