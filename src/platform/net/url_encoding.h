#pragma once
// Percent-encoding of URL parts. Every byte except ASCII letters, digits and "-", "_", ".",
// "~" becomes "%" and two upper-case hexadecimal digits.
#include <optional>
#include <string>
#include <string_view>

namespace tavlen::platform::net {

// Encodes the bytes as they are.
std::string PercentEncodeBytes(std::string_view bytes);

// Encodes a UTF-8 text as its GBK bytes (a character GBK lacks becomes "?").
std::string PercentEncodeGbk(std::string_view utf8);

// Decodes "%XX" sequences to bytes; "+" stays "+". nullopt for a malformed "%" sequence.
std::optional<std::string> PercentDecode(std::string_view text);

}  // namespace tavlen::platform::net
