/*
 * Edits stored answers as plain text. For a compound question the path is PadAnswerList,
 * SplitAnswerList, SetAnswerElement, then JoinAnswerList.
 */
#include "pages/answer_list.h"

#include "papers/judge_answer.h"

namespace tavlen::pages {

std::string zmpl(std::string_view text) {
    std::string out;
    // The loop runs over the letters, not the text, which sorts and removes repeats: "CAAB" gives
    // "ABC".
    for (char letter : {'A', 'B', 'C', 'D', 'E'})
        if (text.find(letter) != std::string_view::npos) out += letter;
    return out;
}

std::string ToggleLetter(std::string_view text, char letter) {
    // The letter goes to the end, so "AC" with B becomes "ACB"; zmpl restores the order.
    if (text.find(letter) == std::string_view::npos) return std::string(text) + letter;
    std::string out;
    for (char c : text)
        if (c != letter) out += c;
    return out;
}

std::vector<std::string> SplitAnswerList(std::string_view list) {
    const auto views = papers::SplitAnswerElements(list);
    return {views.begin(), views.end()};
}

std::string JoinAnswerList(const std::vector<std::string>& elements) {
    std::string out;
    for (size_t i = 0; i < elements.size(); ++i) {
        if (i) out += ',';
        out += elements[i];
    }
    return out;
}

std::string PadAnswerList(std::string stored, int commas) {
    // With 2 commas, "A" becomes "A,,", which is three elements.
    if (stored.find(',') == std::string::npos) stored.append(static_cast<size_t>(commas), ',');
    return stored;
}

bool SetAnswerElement(std::vector<std::string>& elements, int sub, int count,
                      const std::string& value) {
    if (sub < 1 || sub > count) return false;
    // Only ever grows: {"A"} with sub 3 and count 4 becomes four elements, the third set.
    if (elements.size() < static_cast<size_t>(count)) elements.resize(static_cast<size_t>(count));
    elements[static_cast<size_t>(sub) - 1] = value;
    return true;
}

}  // namespace tavlen::pages
