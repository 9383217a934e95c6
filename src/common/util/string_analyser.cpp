/*
 * Splits a text piece by piece, with the position kept in the object between calls. The search
 * runs on a folded copy while the pieces are cut from the original, so their case survives.
 * RemoveString joins the pieces again without the delimiter.
 */
#include "common/util/string_analyser.h"

#include <algorithm>

namespace tavlen::common {
namespace {

std::string UpperAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

}  // namespace

std::optional<std::string> clsStringAnalyser::PopWord(std::string_view input, bool ignoreCase,
                                                      const std::vector<std::string>& delimiters) {
    if (first_) {
        first_ = false;
        input_ = std::string(input);
        ignoreCase_ = ignoreCase;
        delimiters_ = delimiters.empty() ? std::vector<std::string>{" "} : delimiters;
        // Folding changes ASCII letters one for one, so a position in folded_ is the same position
        // in input_.
        folded_ = ignoreCase_ ? UpperAscii(input_) : input_;
        if (ignoreCase_) {
            for (auto& d : delimiters_) d = UpperAscii(d);
        }
    }
    if (exhausted_) return std::nullopt;

    std::size_t nearest = std::string::npos;
    std::size_t length = 0;
    for (const auto& d : delimiters_) {
        // An empty delimiter would match at next_ with length 0, and the position would never
        // advance.
        if (d.empty()) continue;
        const std::size_t pos = folded_.find(d, next_);
        if (pos != std::string::npos && (nearest == std::string::npos || pos <= nearest)) {
            nearest = pos;
            length = d.size();
        }
    }
    std::string piece;
    if (nearest == std::string::npos) {
        piece = input_.substr(next_);
        exhausted_ = true;
    } else {
        piece = input_.substr(next_, nearest - next_);
        // A delimiter at the very end leaves next_ at the input's size, so the following call
        // gives one last empty piece: "a b " yields "a", "b" and "".
        next_ = nearest + length;
    }
    return piece;
}

void clsStringAnalyser::Restart() {
    *this = clsStringAnalyser();
}

std::string RemoveString(std::string_view text, std::string_view removed, bool ignoreCase) {
    clsStringAnalyser analyser;
    std::string out;
    // An empty removed still makes a list of one entry, so the default blank is not used and the
    // text comes back whole.
    auto piece = analyser.PopWord(text, ignoreCase, {std::string(removed)});
    while (piece) {
        out += *piece;
        piece = analyser.PopWord();
    }
    return out;
}

}  // namespace tavlen::common
