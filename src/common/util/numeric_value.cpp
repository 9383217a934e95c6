/*
 * Turns text into numbers and numbers into text with from_chars and to_chars, which ignore the
 * locale. NumericValue is lenient: it copies the leading part that looks like a number into a
 * buffer and converts that. WholeNumberText and IsPlainNumber are strict and judge the whole text.
 */
#include "common/util/numeric_value.h"

#include <charconv>
#include <cmath>
#include <string>

namespace tavlen::common {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

double NumericValue(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    std::string number;
    // from_chars accepts no leading "+", so only a "-" is copied.
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        if (text[pos] == '-') number += '-';
        ++pos;
    }
    bool digits = false;
    bool point = false;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (IsDigit(c)) {
            digits = true;
            number += c;
        } else if (c == '.' && !point) {
            point = true;
            number += c;
        } else {
            break;
        }
    }
    // A sign or a point alone, as in "-." or ".", is no number.
    if (!digits) return 0;
    // An exponent counts only when digits follow it.
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        // The exponent is gathered apart and joined only once a digit is seen: "2e+" stays 2,
        // "2e+1" becomes 20.
        std::size_t e = pos + 1;
        std::string exponent = "e";
        if (e < text.size() && (text[e] == '+' || text[e] == '-')) exponent += text[e++];
        if (e < text.size() && IsDigit(text[e])) {
            while (e < text.size() && IsDigit(text[e])) exponent += text[e++];
            number += exponent;
        }
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (ec == std::errc::result_out_of_range) {
        if (number.find("e-") != std::string::npos) return 0;  // too small to hold
        return number[0] == '-' ? -HUGE_VAL : HUGE_VAL;
    }
    return ec == std::errc() ? value : 0;
}

std::optional<std::int64_t> WholeNumberText(std::string_view text, std::int64_t lo,
                                            std::int64_t hi) {
    std::int64_t n = 0;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, n);
    // from_chars skips no blanks and takes no "+", so " 5" and "+5" fail at once; "5x" stops
    // before the end, and a value beyond 64 bits sets ec.
    if (text.empty() || ec != std::errc() || stop != end || n < lo || n > hi) return std::nullopt;
    return n;
}

std::string NumberText(double value) {
    if (value == 0) return "0";  // also for -0
    char buf[64];
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 comes out as "0.3". The general
    // format also drops trailing zeros.
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    return std::string(buf, r.ptr);
}

std::string OneDecimalText(double value) {
    if (!std::isfinite(value)) return "0.0";
    // Tenths with the binary noise removed first, so that 0.35 counts as the half it is.
    const double tenths = std::round(std::round(value * 10 * 1e6) / 1e6);
    char buf[400];
    // A small negative value rounds to minus zero, which would print as "-0.0": for -0.04 the
    // tenths are -0, and the comparison with 0 turns them into plain 0.0.
    const auto r = std::to_chars(buf, buf + sizeof buf, tenths / 10 == 0 ? 0.0 : tenths / 10,
                                 std::chars_format::fixed, 1);
    return std::string(buf, r.ptr);
}

bool IsPlainNumber(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
    bool digits = false;
    bool point = false;
    for (const char c : text) {
        if (IsDigit(c)) {
            digits = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    // At least one digit is required, so "", "-" and "." are refused although the loop found
    // nothing wrong in them.
    return digits;
}

}  // namespace tavlen::common
