#pragma once
// AnswerList, the stored answer of one question: one letter, sorted letters (多项选择题),
// or for a compound question one comma-separated element per sub-question.
#include <string>
#include <string_view>
#include <vector>

namespace tavlen::pages {

// Classhtml.zmpl: the letters A..E the text contains, each once, in that order; every other
// character is dropped.
std::string zmpl(std::string_view text);

// Letter `letter` added at the end when the text lacks it, else every occurrence removed.
std::string ToggleLetter(std::string_view text, char letter);

// The elements of a list (split at ","); an empty text is one empty element.
std::vector<std::string> SplitAnswerList(std::string_view list);
std::string JoinAnswerList(const std::vector<std::string>& elements);

// The base for a merge: a stored answer without a comma gets `commas` commas appended, so
// that it becomes element 1 of a new list.
std::string PadAnswerList(std::string stored, int commas);

// Element `sub` (1-based) of the list set to `value`. The list is padded with empty elements
// up to the sub-question count, so answers beyond the padding are kept; a `sub` outside
// 1..count changes nothing. Gives false when nothing was merged.
bool SetAnswerElement(std::vector<std::string>& elements, int sub, int count,
                      const std::string& value);

}  // namespace tavlen::pages
