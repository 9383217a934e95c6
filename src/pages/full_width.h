#pragma once
// Full-width forms of ASCII: "!".."~" <-> U+FF01..U+FF5E and the blank <-> U+3000, on UTF-8
// texts. Other characters stay as they are.
#include <string>
#include <string_view>

namespace tavlen::pages {

std::string ToFullWidth(std::string_view utf8);
std::string ToHalfWidth(std::string_view utf8);

}  // namespace tavlen::pages
