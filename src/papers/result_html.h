#pragma once
// Small text pieces of the result and score-history pages.
#include <string>
#include <string_view>

#include "platform/text/html_escape.h"

namespace tavlen::papers {

// The number with two decimals ("0.00"), '.' as the decimal point whatever the locale.
std::string FormatFixed2(double value);

}  // namespace tavlen::papers
