/*
 * Turns source texts into tagged lines or headed blocks, each carrying a "file:line" mark for
 * later messages. Both readers first cut the text with Lines, which returns views into the
 * caller's buffer, and copy what they keep into strings, so their results outlive the text.
 * ReadTaggedLines handles each line alone, while ReadTextBlocks gathers lines until the next
 * header or the end closes the block.
 */
#include "mkbank/source_text.h"

#include "common/util/text_chars.h"

namespace tavlen::mkbank {
namespace {

std::string_view Trim(std::string_view s) {
    return common::textchars::TrimBlanks(s);
}

// Splits into lines, dropping the CR of CR LF ends.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        // A last line without a line end is still kept, while a final line end adds no empty line:
        // "a\nb" and "a\nb\n" both give two lines.
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::string Where(const std::string& fileName, size_t index) {
    // Indexes count from 0, but editors count lines from 1.
    return fileName + ":" + std::to_string(index + 1);
}

}  // namespace

std::vector<TaggedLine> ReadTaggedLines(std::string_view text, const std::string& fileName) {
    std::vector<TaggedLine> out;
    const auto lines = Lines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = Trim(lines[i]);
        // The test is on the trimmed line, so an indented "#" also marks a comment.
        if (line.empty() || line.front() == '#') continue;
        // Only the first space divides: "name a b" gives the tag "name" and the value "a b". A tab
        // does not end the tag.
        const size_t space = line.find(' ');
        TaggedLine t;
        t.tag = std::string(line.substr(0, space));
        t.value = space == std::string_view::npos ? "" : std::string(Trim(line.substr(space)));
        t.where = Where(fileName, i);
        out.push_back(std::move(t));
    }
    return out;
}

Result<std::vector<TextBlock>> ReadTextBlocks(std::string_view text, const std::string& fileName) {
    std::vector<TextBlock> out;
    std::vector<std::string_view> content;
    auto close = [&] {
        // The first header calls close() before any block exists.
        if (out.empty()) return;
        while (!content.empty() && Trim(content.back()).empty()) content.pop_back();
        std::string joined;
        for (size_t k = 0; k < content.size(); ++k) {
            if (k > 0) joined += "\r\n";
            joined += content[k];
        }
        out.back().content = std::move(joined);
        content.clear();
    };
    const auto lines = Lines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        // A header must start in the first column. Content lines are kept untrimmed, and one
        // starting with "#" is content, not a comment.
        if (line.starts_with("===")) {
            close();
            out.push_back({std::string(Trim(line.substr(3))), "", Where(fileName, i)});
        } else if (!out.empty()) {
            if (content.empty() && Trim(line).empty()) continue;  // blank lines after a header
            content.push_back(line);
        } else if (!Trim(line).empty() && Trim(line).front() != '#') {
            return Error{Where(fileName, i) + ": text before the first \"===\" header"};
        }
    }
    // No header follows the last block, so it is closed here; otherwise its content would be lost.
    close();
    return out;
}

}  // namespace tavlen::mkbank
