/*
 * Turns plain text into pieces that can be placed in a written page, working byte by byte.
 * HtmlEscape and QuoteAttr use character references, JsQuoted uses script escapes, and
 * LocalAddress uses percent escapes, so the right one depends on where the text lands. Bytes from
 * 0x80 up pass through, apart from two line separators in JsQuoted, so UTF-8 characters stay
 * whole.
 */
#include "platform/text/html_escape.h"

#include <cstdio>

namespace tavlen::platform::text {

std::string HtmlEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The single quotes cannot be closed early, because HtmlEscape has already turned ' into &#39;.
std::string QuoteAttr(std::string_view value) {
    return "'" + HtmlEscape(value) + "'";
}

std::string JsQuoted(std::string_view text) {
    std::string out = "'";
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // U+2028 and U+2029 end a line in older script engines.
        if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
            (static_cast<unsigned char>(text[i + 2]) == 0xA8 ||
             static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
            // U+2028 is the bytes E2 80 A8 and U+2029 is E2 80 A9, so the third byte picks the
            // escape.
            out += static_cast<unsigned char>(text[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
            i += 2;
            continue;
        }
        if (c < 0x20 || c == '\'' || c == '"' || c == '\\' || c == '<' || c == '>' || c == '&' ||
            c == 0x7F) {
            // The escape takes exactly two hex digits, so a digit following in the text cannot
            // join it; "<" becomes \x3c.
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += "'";
    return out;
}

std::string LocalAddress(std::string_view path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(path.size());
    // The bytes must be unsigned: as negative chars, those from 0x80 up would pass the c <= 0x20
    // test and be escaped.
    for (unsigned char c : path) {
        const bool special = c <= 0x20 || c == 0x7F || c == '%' || c == '#' || c == '?' ||
                             c == '"' || c == '\'' || c == '<' || c == '>' || c == '&' ||
                             c == '\\' || c == '`';
        if (special) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace tavlen::platform::text
