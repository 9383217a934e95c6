#pragma once
// Replacing every occurrence of a text in one pass over the input.
#include <string>
#include <string_view>

namespace tavlen::platform::text {

// text with every non-overlapping occurrence of from (searched left to right) replaced by to;
// an empty from changes nothing. Time grows with the length of the input and of the result.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

}  // namespace tavlen::platform::text
