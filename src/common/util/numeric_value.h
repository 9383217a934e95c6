#pragma once
// The numeric value of a text, independent of the locale: leading blanks, an optional sign,
// digits with at most one decimal point, and an optional exponent ("1.5e3"); reading stops at
// the first other character. "" and a text without a leading number give 0.
#include <string_view>

namespace tavlen {

double NumericValue(std::string_view text);

}  // namespace tavlen
