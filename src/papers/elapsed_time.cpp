/*
 * Steps a six-digit elapsed clock and turns clock values into text. The digits run from the least
 * significant at index 0 to the most significant at index 5; StepElapsed carries upwards in that
 * order and the two formatters read it backwards.
 */
#include "papers/elapsed_time.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tavlen::papers {

namespace {
// Highest value of each digit: 9 then 5 caps seconds and minutes at 59, and the final 9, 9 lets
// hours reach 99.
constexpr int kTop[6] = {9, 5, 9, 5, 9, 9};

std::string Pair(int tens, int units) {
    return std::string{static_cast<char>('0' + tens), static_cast<char>('0' + units)};
}
}  // namespace

void StepElapsed(ElapsedDigits& digits) {
    for (size_t i = 0; i < digits.size(); ++i) {
        if (digits[i] < kTop[i]) {
            ++digits[i];
            return;
        }
        digits[i] = 0;  // carry into the next digit
    }
}

std::string ElapsedHms(const ElapsedDigits& d) {
    return Pair(d[5], d[4]) + ":" + Pair(d[3], d[2]) + ":" + Pair(d[1], d[0]);
}

std::string ElapsedChinese(const ElapsedDigits& d) {
    return Pair(d[5], d[4]) + "小时" + Pair(d[3], d[2]) + "分" + Pair(d[1], d[0]) + "秒";
}

std::string RemainingTimeText(std::chrono::system_clock::time_point start, double limitMinutes,
                              std::chrono::system_clock::time_point now) {
    using namespace std::chrono;
    // Counted in whole seconds, so that long limits cannot overflow the clock's finer ticks.
    const double limit = std::round(limitMinutes * 60.0);
    const double passed = static_cast<double>(duration_cast<seconds>(now - start).count());
    // The upper bound keeps a huge limit within long long for the cast below. With 3660 seconds
    // allowed and 59 passed, 3601 remain, shown as 1小时00分01秒.
    const double rest = std::clamp(limit - passed, 0.0, 1e15);
    const long long left = static_cast<long long>(rest);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%lld小时%02lld分%02lld秒", left / 3600, left / 60 % 60,
                  left % 60);
    return buf;
}

}  // namespace tavlen::papers
