#pragma once
// The decoder of "%uXXXX" and "%XX" escapes in texts the server sends.
#include <string>
#include <string_view>

namespace tavlen::online {

// The text with each "%u" + four hex digits and each "%" + two hex digits replaced by the
// character of that code; a "%" that begins no complete escape is kept as it stands. Codes
// are UTF-16 units, so a surrogate pair of two escapes gives one character.
std::string UnescapeText(std::string_view utf8);

}  // namespace tavlen::online
