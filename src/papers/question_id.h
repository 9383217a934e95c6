#pragma once
// Question ids: numbers in the bank, texts in the work tables.
#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tavlen::papers {

// The bank id of a question id text; nullopt when the text is not a whole number.
inline std::optional<std::int64_t> BankQuestionId(std::string_view text) {
    std::int64_t id = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return id;
}

}  // namespace tavlen::papers
