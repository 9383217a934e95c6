#pragma once
// Numbers read from files, databases, boxes and servers. Every such text becomes a number here,
// and every whole number through a range check (platform/whole_number.h): no overflow, no
// undefined conversion.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "platform/whole_number.h"

namespace tavlen::common {

// The numeric value of a text, independent of the locale: leading blanks, an optional sign,
// digits with at most one decimal point, and an optional exponent ("1.5e3"); reading stops at
// the first other character. "" and a text without a leading number give 0; a value too large
// for a double gives plus or minus HUGE_VAL.
double NumericValue(std::string_view text);

// A number as text in its shortest plain form: "30", "2.5", "-0.75" (up to 15 digits).
std::string NumberText(double value);

// A number with one decimal, halves rounded away from zero on the decimal value: 0.75 gives
// "0.8", 0.25 gives "0.3", 2 gives "2.0".
std::string OneDecimalText(double value);

// True when the whole text, blanks around it aside, is one decimal number ("0.5", "-2", ".5");
// false for "", "abc", "1.5x" or "1e3".
bool IsPlainNumber(std::string_view text);

// The numeric value of a text as a whole number (fraction dropped) clamped into [lo, hi].
template <std::integral T>
T ClampedNumericValue(std::string_view text, T lo, T hi) {
    return ClampToWhole<T>(NumericValue(text), lo, hi);
}

// The numeric value of a text as a whole number (fraction dropped) when it lies within [lo, hi];
// nullopt for a value outside.
template <std::integral T>
std::optional<T> NumericValueWithin(std::string_view text, T lo, T hi) {
    return WholeWithin<T>(NumericValue(text), lo, hi);
}

// A text that is exactly a whole number (an optional "-" and decimal digits, nothing else) and
// lies within [lo, hi]; nullopt otherwise.
std::optional<std::int64_t> WholeNumberText(
    std::string_view text, std::int64_t lo = std::numeric_limits<std::int64_t>::min(),
    std::int64_t hi = std::numeric_limits<std::int64_t>::max());

}  // namespace tavlen::common
