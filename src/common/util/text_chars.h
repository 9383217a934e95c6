#pragma once
// Cutting UTF-8 texts by characters (code points) rather than bytes, and trimming blanks.
// A byte that does not start a valid UTF-8 sequence counts as one character.
#include <cstddef>
#include <string>
#include <string_view>

namespace tavlen::common::textchars {

// Number of characters.
std::size_t CharCount(std::string_view text);
// The first n characters (all of them when n exceeds the count).
std::string LeftChars(std::string_view text, std::size_t n);
// The last n characters.
std::string RightChars(std::string_view text, std::size_t n);
// Characters from the 1-based position start on, at most n of them ("" when start is past
// the end; a start of 0 counts as 1).
std::string MidChars(std::string_view text, std::size_t start, std::size_t n = std::string::npos);
// Byte offset of character index i (0-based); the text's size when i is past the end.
std::size_t ByteOffsetOfChar(std::string_view text, std::size_t i);
// The text of an edit that turned `before` into `after`, held to maxChars characters: what the
// edit inserted beyond the room left is dropped; the text before and after it stays whole.
std::string FitEdit(std::string_view before, std::string_view after, std::size_t maxChars);
// The text without leading and trailing blanks (spaces only, not tabs).
std::string_view TrimBlanks(std::string_view text);

}  // namespace tavlen::common::textchars
