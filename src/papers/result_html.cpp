#include "papers/result_html.h"

#include <cmath>
#include <cstdio>

namespace tavlen::papers {

std::string FormatFixed2(double value) {
    // Rounds half away from zero at the second decimal, as the display format does.
    long long cents = std::llround(value * 100);
    const bool negative = cents < 0;
    if (negative) cents = -cents;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%s%lld.%02lld", negative ? "-" : "", cents / 100, cents % 100);
    return buf;
}

}  // namespace tavlen::papers
