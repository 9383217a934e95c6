/*
 * Steps through UTF-8 text one character at a time, with CharLength deciding how many bytes each
 * step takes. Counting, cutting and FitEdit all rest on it, so they agree on where characters
 * begin. The cuts turn a character index into a byte offset through ByteOffsetOfChar and then take
 * a plain substring.
 */
#include "common/util/text_chars.h"

#include <algorithm>
#include <vector>

namespace tavlen::common::textchars {
namespace {

// Length in bytes of the character starting at text[i]: 1 for ASCII and for any byte that does
// not begin a complete, well-formed sequence.
std::size_t CharLength(std::string_view text, std::size_t i) {
    const auto b = static_cast<unsigned char>(text[i]);
    std::size_t len = 1;
    // C0 and C1 could only begin overlong forms, and bytes above F4 lie beyond the last code
    // point, so they count as single bytes, as do stray continuation bytes.
    if (b >= 0xC2 && b <= 0xDF) {
        len = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        len = 3;
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4;
    }
    // A sequence cut off by the end of the text counts byte by byte, which also keeps the loop
    // below inside the text.
    if (len == 1 || i + len > text.size()) return 1;
    for (std::size_t k = 1; k < len; ++k) {
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 1;
    }
    return len;
}

// The views point into text, which must outlive the list.
std::vector<std::string_view> Chars(std::string_view text) {
    std::vector<std::string_view> chars;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t len = CharLength(text, pos);
        chars.push_back(text.substr(pos, len));
        pos += len;
    }
    return chars;
}

}  // namespace

std::string FitEdit(std::string_view before, std::string_view after, std::size_t maxChars) {
    if (CharCount(after) <= maxChars) return std::string(after);
    const auto b = Chars(before);
    const auto a = Chars(after);
    std::size_t pre = 0;
    while (pre < b.size() && pre < a.size() && b[pre] == a[pre]) ++pre;
    std::size_t suf = 0;
    // The suffix may not reach into the prefix already matched. For "aa" turned into "aaa" the
    // prefix takes 2, which leaves no character of before for the suffix, and the third "a" counts
    // as inserted.
    while (suf < b.size() - pre && suf < a.size() - pre &&
           b[b.size() - 1 - suf] == a[a.size() - 1 - suf]) {
        ++suf;
    }
    const std::size_t kept = pre + suf;
    // With maxChars 5, "abcd" turned into "abXYZcd" keeps 2 + 2 characters, has room for 1 and
    // gives "abXcd".
    const std::size_t room = maxChars > kept ? maxChars - kept : 0;
    const std::size_t inserted = std::min(room, a.size() - kept);
    std::string out;
    for (std::size_t i = 0; i < pre + inserted; ++i) out += a[i];
    for (std::size_t i = a.size() - suf; i < a.size(); ++i) out += a[i];
    // The kept ends alone can exceed maxChars when before was already too long; the end is cut
    // then.
    return LeftChars(out, maxChars);
}

std::size_t ByteOffsetOfChar(std::string_view text, std::size_t i) {
    std::size_t pos = 0;
    // Stopping at the end of the text gives its size for a large i, so LeftChars can ask for more
    // characters than there are.
    while (i > 0 && pos < text.size()) {
        pos += CharLength(text, pos);
        --i;
    }
    return pos;
}

std::size_t CharCount(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t pos = 0; pos < text.size(); pos += CharLength(text, pos)) ++n;
    return n;
}

std::string LeftChars(std::string_view text, std::size_t n) {
    return std::string(text.substr(0, ByteOffsetOfChar(text, n)));
}

std::string RightChars(std::string_view text, std::size_t n) {
    const std::size_t count = CharCount(text);
    // Returning here also keeps count - n from wrapping below zero.
    if (n >= count) return std::string(text);
    return std::string(text.substr(ByteOffsetOfChar(text, count - n)));
}

std::string MidChars(std::string_view text, std::size_t start, std::size_t n) {
    // Without this, start - 1 would wrap to a huge index and give "".
    if (start == 0) start = 1;
    const std::size_t from = ByteOffsetOfChar(text, start - 1);
    const std::string_view rest = text.substr(from);
    if (n == std::string::npos) return std::string(rest);
    // The second offset is counted within rest: for "héllo", start 2 and n 3, rest begins at byte
    // 1 and its first 4 bytes are "éll".
    return std::string(rest.substr(0, ByteOffsetOfChar(rest, n)));
}

std::string_view TrimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    // A text of blanks alone has no first character to cut from.
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

}  // namespace tavlen::common::textchars
