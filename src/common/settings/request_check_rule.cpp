/*
 * Turns the text of a check rule into three numbers and applies them to a question id. Parse sets
 * the bounds that Apply depends on: c is at least 1, so the remainder is defined.
 */
#include "common/settings/request_check_rule.h"

#include <vector>

#include "common/util/numeric_value.h"
#include "common/util/text_chars.h"

namespace tavlen::common {

std::optional<RequestCheckRule> RequestCheckRule::Parse(std::string_view text) {
    constexpr std::int64_t kLimit = std::int64_t{1} << 31;
    std::vector<std::int64_t> numbers;
    std::size_t start = 0;
    while (true) {
        const auto comma = text.find(',', start);
        const std::string_view part = textchars::TrimBlanks(text.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        const auto n = WholeNumberText(part, 0, kLimit - 1);
        if (!n) return std::nullopt;
        numbers.push_back(*n);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    // The count is tested before numbers[2] is read, so "5,7" is refused without reaching past the
    // end.
    if (numbers.size() != 3 || numbers[2] < 1) return std::nullopt;
    return RequestCheckRule{numbers[0], numbers[1], numbers[2]};
}

std::int64_t RequestCheckRule::Apply(std::int64_t id) const {
    // A 64-bit id times a can exceed 64 bits, hence the wider type. % keeps the sign of the
    // dividend: id -3 with rule "2,1,4" gives -5 % 4 = -1, raised by c to 3.
    const __int128 v = (static_cast<__int128>(id) * a + b) % c;
    return static_cast<std::int64_t>(v < 0 ? v + c : v);
}

}  // namespace tavlen::common
