#pragma once
// PageCommandUrl: "happ://<object>.<command>" or "happ://<object>.<command>(<integer>)",
// optionally with one trailing "/" and with percent escapes anywhere in the command text.
#include <optional>
#include <string>
#include <string_view>

namespace tavlen::pages {

inline constexpr std::string_view kPageCommandPrefix = "happ://";

struct PageCommandText {
    std::string object;
    std::string command;
    std::optional<int> argument;  // within -32768..32767
};

// The command text of a page-command URL: the prefix and one trailing "/" removed, percent
// escapes decoded. nullopt when the URL does not begin with "happ://".
std::optional<std::string> CommandTextOfUrl(std::string_view url);

// One pass from left to right: "%" and two hexadecimal digits become the byte of that code; the
// produced byte is never decoded again; a "%" without two digits behind it stays.
std::string DecodePercentEscapes(std::string_view text);

// Splits "<object>.<command>[(<integer>)]" with nothing before, between or after; nullopt when
// the text has any other form or the integer lies outside the 16-bit signed range.
std::optional<PageCommandText> ParsePageCommandText(std::string_view text);

}  // namespace tavlen::pages
