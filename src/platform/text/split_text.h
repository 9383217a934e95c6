#pragma once
// Cutting a text at every occurrence of a separator character.
#include <string>
#include <string_view>
#include <vector>

namespace tavlen::platform::text {

// The pieces between the separators, in order: n separators give n + 1 pieces ("" gives one
// empty piece).
std::vector<std::string> SplitText(std::string_view text, char separator);

}  // namespace tavlen::platform::text
