#pragma once
// A tokenizer that cuts a text at delimiters, and the removal of a text from another built on it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavlen::common {

class clsStringAnalyser {
  public:
    // The next piece of the input: the text up to the nearest delimiter (of two at the same
    // position the one listed later wins); the rest of the input when no delimiter follows;
    // nullopt once the input is exhausted. The arguments are read on the first call only; no
    // delimiters means one blank. Ignoring case compares ASCII letters without case. Empty
    // delimiters are never found.
    std::optional<std::string> PopWord(std::string_view input = {}, bool ignoreCase = true,
                                       const std::vector<std::string>& delimiters = {});
    // Back to the initial state.
    void Restart();

  private:
    std::string input_;
    std::string folded_;                   // the input as compared
    std::vector<std::string> delimiters_;  // as compared
    bool ignoreCase_ = true;
    std::size_t next_ = 0;
    bool first_ = true;
    bool exhausted_ = false;
};

// text with every occurrence of removed taken out (left to right, not overlapping).
std::string RemoveString(std::string_view text, std::string_view removed, bool ignoreCase = true);

}  // namespace tavlen::common
