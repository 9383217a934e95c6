#pragma once
// The line grammar shared by the INI files: section headers and "name=value" entries.
#include <optional>
#include <string_view>
#include <vector>

namespace tavlen::common::inilines {

// The lines of a file's content; a line ends at CR LF, a lone CR or a lone LF. A final line
// terminator does not start another (empty) line.
std::vector<std::string_view> SplitLines(std::string_view content);

// True when the line, without surrounding blanks, is "[" section "]" (case-sensitive).
bool IsSectionHeader(std::string_view line, std::string_view section);

// The entry's name: the text before the first "=", without surrounding blanks; nullopt for a
// line without "=".
std::optional<std::string_view> EntryName(std::string_view line);

// Everything after the first "=", unchanged ("" for a line without "=").
std::string_view EntryValue(std::string_view line);

}  // namespace tavlen::common::inilines
