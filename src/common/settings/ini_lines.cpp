/*
 * Cuts settings text into lines and picks single lines apart. The results are views into the
 * caller's text and nothing is copied, so that text must outlive them. Each function looks at one
 * line alone; tracking the current section is left to the caller.
 */
#include "common/settings/ini_lines.h"

#include "common/util/text_chars.h"

namespace tavlen::common::inilines {

std::vector<std::string_view> SplitLines(std::string_view content) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < content.size()) {
        const char c = content[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(content.substr(start, i - start));
            // CR LF counts as one line end, so "a\r\nb" gives two lines, while "a\n\nb" keeps the
            // empty line between.
            i += (c == '\r' && i + 1 < content.size() && content[i + 1] == '\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < content.size()) lines.push_back(content.substr(start));
    return lines;
}

bool IsSectionHeader(std::string_view line, std::string_view section) {
    const std::string_view t = textchars::TrimBlanks(line);
    // The length test comes first and guarantees at least two characters, so front() and back()
    // never meet an empty view.
    return t.size() == section.size() + 2 && t.front() == '[' && t.back() == ']' &&
           t.substr(1, section.size()) == section;
}

std::optional<std::string_view> EntryName(std::string_view line) {
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    return textchars::TrimBlanks(line.substr(0, eq));
}

std::string_view EntryValue(std::string_view line) {
    const auto eq = line.find('=');
    return eq == std::string_view::npos ? std::string_view{} : line.substr(eq + 1);
}

}  // namespace tavlen::common::inilines
