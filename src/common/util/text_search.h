#pragma once
// Small text tests and searches.
#include <string>
#include <string_view>
#include <vector>

namespace tavlen::common {

// True when the text holds a letter A-Z or a-z, a digit, or any character above "~" (every
// non-ASCII character, Chinese among them).
bool HasTextContent(std::string_view text);

// True when one of the loaded windows' names equals name, compared without regard to ASCII case.
bool IsFormLoaded(const std::vector<std::string>& loadedWindowNames, std::string_view name);

// The 1-based position (in UTF-16 units, from start on, start counted from 1) of the first exact
// occurrence of search that does not lie strictly inside a quoted stretch; 0 when there is none.
// Occurrences of quote from start on pair up: the 1st opens a stretch, the 2nd closes it, and
// so on; an unclosed last quote opens nothing.
int InStrOutsideQuotes(int start, std::string_view text, std::string_view search,
                       std::string_view quote);

}  // namespace tavlen::common
