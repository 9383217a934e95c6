/*
 * Turns a page-command URL into its parts in two steps: CommandTextOfUrl strips the frame and
 * decodes escapes, then ParsePageCommandText checks the decoded text against the full grammar.
 * Because parsing follows decoding, escaped dots and brackets count as real ones. Neither step
 * looks the names up, so a parsed command may still be unknown.
 */
#include "pages/host/page_command_url.h"

namespace tavlen::pages {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsNameChar(char c) {
    return IsLetter(c) || IsDigit(c) || c == '_';
}

// Decimal integer with an optional minus sign; nullopt outside -32768..32767.
std::optional<int> ParseInt16(std::string_view text) {
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    long value = 0;
    for (char c : text) {
        if (!IsDigit(c)) return std::nullopt;
        value = value * 10 + (c - '0');
        // Stopping here keeps value from overflowing on long digit runs. 32768 itself passes so
        // that "-32768" can be accepted; without the minus sign the range check below refuses it.
        if (value > 32768) return std::nullopt;
    }
    if (negative) value = -value;
    if (value < -32768 || value > 32767) return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace

std::string DecodePercentEscapes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            int hi = HexValue(text[i + 1]);
            int lo = HexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out.push_back(static_cast<char>(hi * 16 + lo));
                // Skips the two digits, and the loop adds one more, so "%2541" becomes "%41" and
                // not "A".
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

std::optional<std::string> CommandTextOfUrl(std::string_view url) {
    if (!url.starts_with(kPageCommandPrefix)) return std::nullopt;
    std::string_view text = url.substr(kPageCommandPrefix.size());
    // Done before decoding, so a final "%2F" survives as "/" and the parser then refuses the text.
    if (!text.empty() && text.back() == '/') text.remove_suffix(1);
    return DecodePercentEscapes(text);
}

std::optional<PageCommandText> ParsePageCommandText(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsLetter(text[i])) ++i;
    if (i == 0 || i >= text.size() || text[i] != '.') return std::nullopt;
    PageCommandText parsed;
    parsed.object = std::string(text.substr(0, i));
    std::size_t start = ++i;
    while (i < text.size() && IsNameChar(text[i])) ++i;
    if (i == start) return std::nullopt;
    parsed.command = std::string(text.substr(start, i - start));
    if (i == text.size()) return parsed;
    if (text[i] != '(' || text.back() != ')') return std::nullopt;
    // The last character is ')' and the one at i is '(', so the length cannot go below zero. For
    // "ct.txset(12)" i is 8 and the length is 12 - 8 - 2 = 2; "()" gives an empty text, which is
    // refused.
    auto argument = ParseInt16(text.substr(i + 1, text.size() - i - 2));
    if (!argument) return std::nullopt;
    parsed.argument = *argument;
    return parsed;
}

}  // namespace tavlen::pages
