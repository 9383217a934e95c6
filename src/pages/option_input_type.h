#pragma once
// The input type of an option and the answer-list texts of the right/wrong list.
#include <string>
#include <string_view>

namespace tavlen::pages {

// The type text of option `letter`'s input for the given answer: "'radio' CHECKED",
// "'checkbox' CHECKED", "radio", "checkbox", "'radio'", "hidden" (B1型题) or "". For a 判断题
// the answer "T" becomes "A" and "F" becomes "B" in the caller's variable.
std::string GetOptionInputType(std::string& answer, std::string_view kind, char letter);

// The key list ("zqda") or the given list ("ksda") formatted for showing: one element as it
// is, several as " (1)X (2)Y ...", as many as the key list has. An empty given list or one
// without a comma gets fifteen commas appended (in the caller's variable).
std::string FormatAnswerList(std::string_view keyList, std::string& givenList,
                             std::string_view mode);

}  // namespace tavlen::pages
