#pragma once
// Reading the plain demo sources: UTF-8 text files of tagged lines and "===" blocks.
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace tavlen::mkbank {

// One tagged line: "<tag> <value>" (the value may be empty), with its file and line number.
struct TaggedLine {
    std::string tag;
    std::string value;
    std::string where;  // "file:line", for messages
};

// The tagged lines of a text; blank lines and lines beginning with "#" are skipped, a trailing
// CR is dropped and the value is trimmed of spaces.
std::vector<TaggedLine> ReadTaggedLines(std::string_view text, const std::string& fileName);

// One block "=== <header>" followed by its content lines, joined with CR LF (the line ends of
// the stored texts); blank lines at the end of the content are dropped.
struct TextBlock {
    std::string header;
    std::string content;
    std::string where;
};
// Lines before the first header, other than blank or "#" lines, are an error.
Result<std::vector<TextBlock>> ReadTextBlocks(std::string_view text, const std::string& fileName);

}  // namespace tavlen::mkbank
