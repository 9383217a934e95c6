/*
 * Turns a stored answer into the type text of one option's input, and key and given answer lists
 * into display text. The two functions do not call each other, but both may change the caller's
 * answer string. The kind or the mode selects the form, and a value that matches none gives an
 * empty string.
 */
#include "pages/option_input_type.h"

#include "pages/answer_list.h"
#include "pages/question_kinds.h"

namespace tavlen::pages {
namespace {

namespace k = pages::kinds;

}  // namespace

std::string GetOptionInputType(std::string& answer, std::string_view kind, char letter) {
    if (kind == k::kJudge) {
        if (answer == "T") answer = "A";
        if (answer == "F") answer = "B";
    }
    if (kind == k::kB1) return "hidden";
    // The rewrite of T and F has to come first, as neither holds an option letter. Any occurrence
    // counts, so "AC" checks both A and C.
    bool chosen = answer.find(letter) != std::string::npos;
    bool judgeLetter = letter == 'A' || letter == 'B';
    if (kind == k::kSingle || kind == k::kA1 || kind == k::kA2)
        return chosen ? "'radio' CHECKED" : "radio";
    if (kind == k::kMultiple) return chosen ? "'checkbox' CHECKED" : "checkbox";
    if (kind == k::kJudge) {
        if (!judgeLetter) return "";
        return chosen ? "'radio' CHECKED" : "'radio'";
    }
    if (kind == k::kA3 || kind == k::kA4) return chosen ? "'radio' CHECKED" : "'radio'";
    return "";
}

std::string FormatAnswerList(std::string_view keyList, std::string& givenList,
                             std::string_view mode) {
    if (givenList.empty() || givenList.find(',') == std::string::npos)
        givenList += std::string(15, ',');
    std::vector<std::string> keys = pages::SplitAnswerList(keyList);
    std::vector<std::string> given = pages::SplitAnswerList(givenList);
    if (mode == "zqda") {
        if (keys.size() == 1) return std::string(keyList);
        std::string out;
        for (size_t i = 0; i < keys.size(); ++i)
            out += " (" + std::to_string(i + 1) + ")" + keys[i];
        return out;
    }
    if (mode == "ksda") {
        if (keys.size() == 1) return given.front();
        std::string out;
        // A given list shorter than the key list leaves a bare number, such as " (3)", so the
        // numbering still follows the keys.
        for (size_t i = 0; i < keys.size(); ++i)
            out += " (" + std::to_string(i + 1) + ")" + (i < given.size() ? given[i] : "");
        return out;
    }
    return {};
}

}  // namespace tavlen::pages
