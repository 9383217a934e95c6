/*
 * Sorts the text of an inline handler into a few known kinds of statement without running it.
 * ParseHandler cuts the script with SplitStatements and passes each piece to ParseStatement, which
 * fills in a kind, a name, arguments and a value. Statements and arguments are both cut by Split,
 * so a separator inside quotes or brackets does not count. Text that fits no form stays kOther and
 * keeps its source text. Nothing is remembered between calls.
 */
#include "support/browser/page_statements.h"

namespace tavlen::platform::browser {
namespace {

// The result is a view into the caller's characters, so it must not outlive them.
std::string_view Trim(std::string_view text) {
    auto begin = text.find_first_not_of(" \t\r\n");
    // All-blank text has to leave here: begin is npos, and substr from there would throw.
    if (begin == std::string_view::npos) return {};
    auto end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

// The dot counts as part of a name, so location.href is read whole and can be matched by
// IsNavigationTarget.
bool IsIdentChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '$' || c == '.';
}

// Splits outside quotes and brackets wherever `isSeparator` says so.
template <typename Pred>
std::vector<std::string> Split(std::string_view text, Pred isSeparator) {
    std::vector<std::string> out;
    std::string current;
    char quote = 0;
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (quote) {
            current += c;
            // The character after a backslash is copied unseen, so the inner quote of 'it\'s; ok'
            // does not close the string and its semicolon does not split.
            if (c == '\\' && i + 1 < text.size()) {
                current += text[++i];
            } else if (c == quote) {
                quote = 0;
            }
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '(' || c == '[' || c == '{') {
            ++depth;
        } else if ((c == ')' || c == ']' || c == '}') && depth > 0) {
            // Closers count only while something is open, so a stray one cannot push depth below
            // zero and hide later separators.
            --depth;
        } else if (depth == 0 && isSeparator(c)) {
            out.emplace_back(Trim(current));
            current.clear();
            continue;
        }
        current += c;
    }
    // The last piece is added even when blank, so n separators give n + 1 pieces and callers must
    // deal with empty ones.
    out.emplace_back(Trim(current));
    return out;
}

// The value comes from at most four hex digits, so three bytes are the longest form. 0x4E2D gives
// 0xE4, 0xB8, 0xAD from its top 4, middle 6 and low 6 bits.
void AppendUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool IsNavigationTarget(std::string_view lhs) {
    return lhs == "location.href" || lhs == "window.location.href" ||
           lhs == "document.location.href" || lhs == "location" || lhs == "window.location" ||
           lhs == "self.location.href";
}

}  // namespace

std::vector<std::string> SplitStatements(std::string_view script) {
    std::vector<std::string> out;
    for (auto& s : Split(script, [](char c) { return c == ';' || c == '\n' || c == '\r'; })) {
        if (!s.empty()) out.push_back(std::move(s));
    }
    return out;
}

std::vector<std::string> SplitTopLevel(std::string_view text, char separator) {
    // Split would return one blank piece here, and f() would seem to have an argument.
    if (Trim(text).empty()) return {};
    return Split(text, [separator](char c) { return c == separator; });
}

std::optional<std::string> StringLiteral(std::string_view text) {
    text = Trim(text);
    if (text.size() < 2 || (text.front() != '\'' && text.front() != '"') ||
        text.back() != text.front()) {
        return std::nullopt;
    }
    const char quote = text.front();
    std::string out;
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        char c = text[i];
        if (c == quote) return std::nullopt;  // two literals, not one
        if (c != '\\') {
            out += c;
            continue;
        }
        // This backslash stands right before the final quote and escapes it, so the literal is
        // never closed.
        if (i + 2 >= text.size()) return std::nullopt;
        char e = text[++i];
        // On entry i stands on the x or u; on success it moves to the last digit, and the loop's
        // ++i steps past it. For \x41, v becomes 4 and then 0x41. With too few digits the closing
        // quote or another non-digit gives nullopt.
        auto hex = [&](std::size_t count) -> std::optional<unsigned> {
            if (i + count >= text.size()) return std::nullopt;
            unsigned v = 0;
            for (std::size_t k = 1; k <= count; ++k) {
                char h = text[i + k];
                v <<= 4;
                if (h >= '0' && h <= '9')
                    v |= h - '0';
                else if (h >= 'a' && h <= 'f')
                    v |= h - 'a' + 10;
                else if (h >= 'A' && h <= 'F')
                    v |= h - 'A' + 10;
                else
                    return std::nullopt;
            }
            i += count;
            return v;
        };
        switch (e) {
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'x':
            case 'u': {
                auto v = hex(e == 'x' ? 2 : 4);
                if (!v) return std::nullopt;
                AppendUtf8(out, *v);
                break;
            }
            default:
                out += e;
                break;
        }
    }
    return out;
}

PageStatement ParseStatement(std::string_view statement) {
    PageStatement s;
    statement = Trim(statement);
    s.text = std::string(statement);
    // The character after the keyword is tested so that a name such as returnValue is not taken
    // for a return.
    if (statement.starts_with("return") && (statement.size() == 6 || !IsIdentChar(statement[6]))) {
        s.kind = PageStatement::Kind::kReturn;
        s.args = SplitTopLevel(statement.substr(6), ',');
        // For return false,expandIt('Y1') the args are false and the call, and value is the call,
        // as with the comma operator.
        if (!s.args.empty()) s.value = s.args.back();
        return s;
    }
    std::size_t i = 0;
    while (i < statement.size() && IsIdentChar(statement[i])) ++i;
    std::string_view name = statement.substr(0, i);
    std::string_view rest = Trim(statement.substr(i));
    if (name.empty()) return s;
    if (rest.starts_with("=") && !rest.starts_with("==")) {
        std::string_view rhs = Trim(rest.substr(1));
        if (IsNavigationTarget(name)) {
            auto url = StringLiteral(rhs);
            if (!url) return s;  // a computed address is not simulated
            s.kind = PageStatement::Kind::kNavigate;
            s.value = *url;
        } else {
            s.kind = PageStatement::Kind::kAssign;
            s.name = std::string(name);
            s.value = std::string(rhs);
        }
        return s;
    }
    if (rest.size() >= 2 && rest.front() == '(' && rest.back() == ')') {
        std::string_view inner = rest.substr(1, rest.size() - 2);
        // The whole rest must be one bracketed list: "(a)(b)" is not a call of ours.
        int depth = 0;
        char quote = 0;
        for (std::size_t k = 0; k < inner.size(); ++k) {
            char c = inner[k];
            if (quote) {
                if (c == '\\')
                    ++k;
                else if (c == quote)
                    quote = 0;
            } else if (c == '\'' || c == '"') {
                quote = c;
            } else if (c == '(') {
                ++depth;
            } else if (c == ')' && --depth < 0) {
                // The opening bracket was closed before the end: "(a)(b)" leaves "a)(b" as inner,
                // and its first ")" takes depth to -1.
                return s;
            }
        }
        s.args = SplitTopLevel(inner, ',');
        if (IsNavigationTarget(name)) {
            s.kind = PageStatement::Kind::kBadNavigate;
            if (s.args.size() == 1) s.value = StringLiteral(s.args[0]).value_or("");
        } else {
            s.kind = PageStatement::Kind::kCall;
            s.name = std::string(name);
        }
    }
    return s;
}

std::vector<PageStatement> ParseHandler(std::string_view script) {
    std::vector<PageStatement> out;
    for (const auto& text : SplitStatements(script)) out.push_back(ParseStatement(text));
    return out;
}

}  // namespace tavlen::platform::browser
