/*
 * Turns a double into display text by formatting it twice. The first pass, in exponent form,
 * rounds the magnitude and yields its decimal exponent; that exponent then picks exponent form or
 * a plain decimal. The sign is kept apart, and trailing zeros are trimmed from either form.
 */
#include "shell/calculator/number_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tavlen::shell {
namespace {

// Text without a point is left alone, or the zeros of "100" would be lost.
void DropTrailingZeros(std::string& digits) {
    if (digits.find('.') == std::string::npos) return;
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    if (!digits.empty() && digits.back() == '.') digits.pop_back();
}

}  // namespace

std::string CalculatorNumberText(double value, int significantDigits) {
    if (std::isnan(value)) return " 0";
    if (std::isinf(value)) return value > 0 ? " 1E+308" : "-1E+308";
    if (value == 0) return " 0";
    const std::string sign = value < 0 ? "-" : " ";
    const double magnitude = std::fabs(value);
    // Rounded to the significant digits first: the exponent is the rounded value's.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", significantDigits - 1, magnitude);
    std::string text = buf;
    const auto e = text.find('e');
    const int exponent = std::atoi(text.c_str() + e + 1);
    // With 3 digits, 999.9 rounds to 1.00e+03, so it becomes " 1E+03" and not " 1000".
    if (exponent >= significantDigits || exponent < -3) {
        std::string mantissa = text.substr(0, e);
        DropTrailingZeros(mantissa);
        std::snprintf(buf, sizeof buf, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        return sign + mantissa + buf;
    }
    // For 0.05 at 15 digits the exponent is -2, so 14 + 2 = 16 decimals are printed; trimming
    // leaves " .05".
    const int decimals = std::max(0, significantDigits - 1 - exponent);
    std::snprintf(buf, sizeof buf, "%.*f", decimals, magnitude);
    std::string fixed = buf;
    DropTrailingZeros(fixed);
    if (fixed.rfind("0.", 0) == 0) fixed.erase(0, 1);
    return sign + fixed;
}

}  // namespace tavlen::shell
