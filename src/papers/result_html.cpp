#include "papers/result_html.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/whole_number.h"

namespace tavlen::papers {

std::string FormatFixed2(double value) {
    // Rounds half away from zero at the second decimal, as the display format does. A value
    // whose cents a whole number cannot hold (or no number) is written as it is.
    const auto whole =
        WholeWithin<long long>(std::round(value * 100), std::numeric_limits<long long>::min() + 1,
                               std::numeric_limits<long long>::max());
    if (!whole) {
        char text[400];
        const auto [end, ec] =
            std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
        return ec == std::errc() ? std::string(text, end) : std::string("0.00");
    }
    long long cents = *whole;
    const bool negative = cents < 0;
    if (negative) cents = -cents;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%s%lld.%02lld", negative ? "-" : "", cents / 100, cents % 100);
    return buf;
}

}  // namespace tavlen::papers
