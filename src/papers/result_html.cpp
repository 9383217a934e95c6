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

std::string FileUrl(std::string_view absolutePath) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "file://";
    for (unsigned char c : absolutePath) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '/' || c == '-' || c == '.' || c == '_' ||
                           c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace tavlen::papers
