#pragma once
// Question ids: numbers in the bank, texts in the work tables; question numbers of a paper.
#include <cstdint>
#include <optional>
#include <string_view>

#include "common/util/numeric_value.h"

namespace tavlen::papers {

// The bank id of a question id text; nullopt when the text is not a whole number.
inline std::optional<std::int64_t> BankQuestionId(std::string_view text) {
    return common::WholeNumberText(text);
}

// The largest question number of a paper (题号 is a 16-bit number).
inline constexpr int kMaxQuestionNumber = 32767;

// The question number in a box (its numeric prefix, the fraction dropped): 0 when the text holds
// none or one outside 0..kMaxQuestionNumber, which names no question.
inline int QuestionNumberValue(std::string_view text) {
    return common::NumericValueWithin<int>(text, 0, kMaxQuestionNumber).value_or(0);
}

}  // namespace tavlen::papers
