#pragma once
// The request check value that the question scripts carry as "key": an arithmetic rule with three
// whole-number constants, written in the edition settings as "a,b,c" and meaning
// (id * a + b) mod c for the numeric value of a question id.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavlen::common {

struct RequestCheckRule {
    std::int64_t a = 0;
    std::int64_t b = 0;
    std::int64_t c = 1;

    // "a,b,c" with blanks allowed around the numbers; a and b at least 0, c at least 1, each
    // below 2^31. nullopt for any other text.
    static std::optional<RequestCheckRule> Parse(std::string_view text);
    // (id * a + b) mod c, never negative; computed without overflow.
    std::int64_t Apply(std::int64_t id) const;
    // The value as the decimal text that is sent.
    std::string ValueText(std::int64_t id) const { return std::to_string(Apply(id)); }
};

}  // namespace tavlen::common
