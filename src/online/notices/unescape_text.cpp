/*
 * Decodes percent escapes by converting the UTF-8 text to UTF-16, scanning it once from left to
 * right and converting the result back. Decoded units are not scanned again, so "%2541" becomes
 * "%41" and not "A".
 */
#include "online/notices/unescape_text.h"

#include <optional>

#include "platform/text/utf16.h"

namespace tavlen::online {
namespace {

// Does no bounds check: the caller must know that from + count lies within s. Up to four digits
// fit one char16_t.
std::optional<char16_t> HexUnits(std::u16string_view s, size_t from, size_t count) {
    unsigned value = 0;
    for (size_t i = from; i < from + count; ++i) {
        const char16_t c = s[i];
        unsigned digit = 0;
        if (c >= u'0' && c <= u'9') {
            digit = c - u'0';
        } else if (c >= u'a' && c <= u'f') {
            digit = c - u'a' + 10;
        } else if (c >= u'A' && c <= u'F') {
            digit = c - u'A' + 10;
        } else {
            return std::nullopt;
        }
        value = value * 16 + digit;
    }
    return static_cast<char16_t>(value);
}

}  // namespace

std::string UnescapeText(std::string_view utf8) {
    const std::u16string s = platform::text::Utf8ToUtf16(utf8);
    std::u16string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] == u'%') {
            // Units left behind the "%": "%u4E2D" at the end of the text gives 5, just enough for
            // the long form.
            const size_t after = s.size() - i - 1;
            if (after >= 5 && s[i + 1] == u'u') {
                if (auto unit = HexUnits(s, i + 2, 4)) {
                    out.push_back(*unit);
                    i += 6;
                    continue;
                }
            }
            // A malformed "%u" form arrives here too; "u" is no hex digit, so its "%" is kept.
            if (after >= 2) {
                if (auto unit = HexUnits(s, i + 1, 2)) {
                    out.push_back(*unit);
                    i += 3;
                    continue;
                }
            }
        }
        out.push_back(s[i]);
        ++i;
    }
    return platform::text::Utf16ToUtf8(out);
}

}  // namespace tavlen::online
