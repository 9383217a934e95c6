#include "pages/bank_html.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace tavlen::pages {
namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}
bool IsAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string LowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = Lower(c);
    return out;
}

template <size_t N>
bool OneOf(std::string_view name, const std::string_view (&list)[N]) {
    return std::find(std::begin(list), std::end(list), name) != std::end(list);
}

constexpr std::string_view kAllowedElements[] = {
    "a",     "abbr",   "b",      "big",      "blockquote", "br",    "caption", "center",
    "cite",  "code",   "col",    "colgroup", "dd",         "del",   "dfn",     "div",
    "dl",    "dt",     "em",     "font",     "h1",         "h2",    "h3",      "h4",
    "h5",    "h6",     "hr",     "i",        "img",        "ins",   "kbd",     "li",
    "nobr",  "ol",     "p",      "pre",      "q",          "s",     "samp",    "small",
    "span",  "strike", "strong", "sub",      "sup",        "table", "tbody",   "td",
    "tfoot", "th",     "thead",  "tr",       "tt",         "u",     "ul",      "wbr"};

// Elements whose content the browser does not parse as markup: dropped with their content.
constexpr std::string_view kDroppedWithContent[] = {"script",   "style",     "textarea", "title",
                                                    "xmp",      "iframe",    "noembed",  "noframes",
                                                    "noscript", "plaintext", "listing"};

constexpr std::string_view kAllowedAttributes[] = {
    "align", "alt",    "bgcolor", "border", "cellpadding", "cellspacing", "class",
    "clear", "color",  "colspan", "dir",    "face",        "height",      "hspace",
    "lang",  "nowrap", "rowspan", "size",   "span",        "start",       "style",
    "title", "type",   "valign",  "vspace", "width"};

struct Attribute {
    std::string name;   // lower case
    std::string value;  // as written, character references not decoded
};

struct Tag {
    std::string name;  // lower case
    std::vector<Attribute> attributes;
    size_t end = 0;  // position behind the closing '>'
};

// Parses the attributes and the closing '>' of a tag from `pos` (behind its name), as the
// HTML tokenizer does; a repeated name is dropped, as the browser drops it. nullopt when the
// input ends inside the tag (the browser drops it).
std::optional<size_t> ParseAttributes(std::string_view s, size_t pos, std::vector<Attribute>& out) {
    const size_t n = s.size();
    std::unordered_set<std::string> seen;
    while (true) {
        while (pos < n && (IsSpace(s[pos]) || s[pos] == '/')) ++pos;
        if (pos >= n) return std::nullopt;
        if (s[pos] == '>') return pos + 1;
        size_t start = pos;
        ++pos;  // the first character belongs to the name even when it is '='
        while (pos < n && !IsSpace(s[pos]) && s[pos] != '/' && s[pos] != '>' && s[pos] != '=')
            ++pos;
        Attribute attr{LowerAscii(s.substr(start, pos - start)), {}};
        size_t look = pos;
        while (look < n && IsSpace(s[look])) ++look;
        if (look < n && s[look] == '=') {
            pos = look + 1;
            while (pos < n && IsSpace(s[pos])) ++pos;
            if (pos >= n) return std::nullopt;
            if (s[pos] == '"' || s[pos] == '\'') {
                char q = s[pos];
                size_t close = s.find(q, pos + 1);
                if (close == std::string_view::npos) return std::nullopt;
                attr.value = std::string(s.substr(pos + 1, close - pos - 1));
                pos = close + 1;
            } else {
                size_t vstart = pos;
                while (pos < n && !IsSpace(s[pos]) && s[pos] != '>') ++pos;
                attr.value = std::string(s.substr(vstart, pos - vstart));
            }
        }
        if (seen.insert(attr.name).second) out.push_back(std::move(attr));
    }
}

// A start or end tag whose name starts at `pos`.
std::optional<Tag> ParseTag(std::string_view s, size_t pos) {
    size_t start = pos;
    while (pos < s.size() && !IsSpace(s[pos]) && s[pos] != '/' && s[pos] != '>') ++pos;
    Tag tag;
    tag.name = LowerAscii(s.substr(start, pos - start));
    auto end = ParseAttributes(s, pos, tag.attributes);
    if (!end) return std::nullopt;
    tag.end = *end;
    return tag;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A URL attribute is kept when it names a file inside the program folder: a relative path
// without a scheme, without a leading "/" or "\" and without a ".." step, however escaped.
bool SafeUrl(std::string_view raw) {
    if (raw.find('&') != std::string_view::npos) return false;  // hidden characters
    std::string url;
    for (char c : raw)
        if (static_cast<unsigned char>(c) > 0x20) url += Lower(c);
    size_t stop = url.find_first_of(":/?#\\");
    if (stop != std::string::npos && (url[stop] == ':' || stop == 0)) return false;
    std::string path;
    for (size_t i = 0; i < url.size() && url[i] != '?' && url[i] != '#'; ++i) {
        if (url[i] == '%' && i + 2 < url.size() && HexDigit(url[i + 1]) >= 0 &&
            HexDigit(url[i + 2]) >= 0) {
            path += static_cast<char>(HexDigit(url[i + 1]) * 16 + HexDigit(url[i + 2]));
            i += 2;
        } else {
            path += url[i];
        }
    }
    if (path.find_first_of(":\\") != std::string::npos || path.starts_with('/')) return false;
    size_t begin = 0;
    while (begin <= path.size()) {
        size_t end = path.find('/', begin);
        if (end == std::string::npos) end = path.size();
        if (path.compare(begin, end - begin, "..") == 0) return false;
        begin = end + 1;
    }
    return true;
}

bool SafeStyle(std::string_view raw) {
    std::string v = LowerAscii(raw);
    constexpr std::string_view bad[] = {"url(",    "expression", "javascript", "vbscript",
                                        "@import", "behavior",   "binding",    "\\",
                                        "&",       "/*"};
    return std::none_of(std::begin(bad), std::end(bad),
                        [&](std::string_view b) { return v.find(b) != std::string::npos; });
}

bool KeepAttribute(const std::string& element, const Attribute& a) {
    if (a.name == "src") return element == "img" && SafeUrl(a.value);
    if (a.name == "background") return SafeUrl(a.value);
    if (a.name == "style") return SafeStyle(a.value);
    return OneOf(a.name, kAllowedAttributes);
}

void AppendStartTag(const Tag& tag, std::string& out) {
    out += '<';
    out += tag.name;
    for (const Attribute& a : tag.attributes) {
        if (!KeepAttribute(tag.name, a)) continue;
        out += ' ';
        out += a.name;
        out += "=\"";
        for (char c : a.value) {
            if (c == '"')
                out += "&quot;";
            else
                out += c;
        }
        out += '"';
    }
    out += '>';
}

size_t FindCaseless(std::string_view s, std::string_view what, size_t from) {
    if (what.empty()) return from;
    for (size_t i = from; i + what.size() <= s.size(); ++i) {
        size_t k = 0;
        while (k < what.size() && Lower(s[i + k]) == what[k]) ++k;
        if (k == what.size()) return i;
    }
    return std::string_view::npos;
}

// Position behind the end tag of a dropped raw-text element, or the end of the input.
size_t SkipRawText(std::string_view s, const std::string& name, size_t pos) {
    if (name == "plaintext") return s.size();
    std::string closing = "</" + name;
    while (true) {
        size_t at = FindCaseless(s, closing, pos);
        if (at == std::string_view::npos) return s.size();
        size_t after = at + closing.size();
        if (after >= s.size()) return s.size();
        if (IsSpace(s[after]) || s[after] == '/' || s[after] == '>') {
            std::vector<Attribute> ignored;
            auto end = ParseAttributes(s, after, ignored);
            return end ? *end : s.size();
        }
        pos = after;
    }
}

size_t SkipComment(std::string_view s, size_t lt) {
    size_t body = lt + 4;  // behind "<!--"
    if (s.substr(body, 1) == ">") return body + 1;
    if (s.substr(body, 2) == "->") return body + 2;
    size_t a = s.find("-->", body);
    size_t b = s.find("--!>", body);
    if (a == std::string_view::npos && b == std::string_view::npos) return s.size();
    if (b == std::string_view::npos || (a != std::string_view::npos && a < b)) return a + 3;
    return b + 4;
}

size_t SkipToGreater(std::string_view s, size_t pos) {
    size_t gt = s.find('>', pos);
    return gt == std::string_view::npos ? s.size() : gt + 1;
}

}  // namespace

std::string SanitizeBankHtml(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    size_t pos = 0;
    const size_t n = s.size();
    while (pos < n) {
        size_t lt = s.find('<', pos);
        if (lt == std::string_view::npos) {
            out.append(s.substr(pos));
            break;
        }
        out.append(s.substr(pos, lt - pos));
        // A '<' that starts no markup is text. When markup follows it at once, or the text
        // ends there, it is written as a reference: whatever the allow-list drops behind it
        // (or a text that follows it on the page) must not complete it into a tag.
        if (lt + 1 >= n) {
            out += "&lt;";
            break;
        }
        char c = s[lt + 1];
        if (IsAlpha(c)) {
            auto tag = ParseTag(s, lt + 1);
            if (!tag) break;  // the input ends inside the tag
            pos = tag->end;
            if (OneOf(tag->name, kDroppedWithContent)) {
                pos = SkipRawText(s, tag->name, pos);
            } else if (OneOf(tag->name, kAllowedElements)) {
                AppendStartTag(*tag, out);
            }
        } else if (c == '/') {
            if (lt + 2 < n && IsAlpha(s[lt + 2])) {
                auto tag = ParseTag(s, lt + 2);
                if (!tag) break;
                pos = tag->end;
                if (OneOf(tag->name, kAllowedElements)) out += "</" + tag->name + ">";
            } else {
                pos = SkipToGreater(s, lt + 2);  // "</>" and bogus comments
            }
        } else if (c == '!') {
            pos = s.substr(lt, 4) == "<!--" ? SkipComment(s, lt) : SkipToGreater(s, lt + 2);
        } else if (c == '?') {
            pos = SkipToGreater(s, lt + 2);
        } else {
            out += c == '<' ? "&lt;" : "<";
            pos = lt + 1;
        }
    }
    return out;
}

}  // namespace tavlen::pages
