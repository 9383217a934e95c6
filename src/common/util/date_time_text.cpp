/*
 * Converts between date-time text and LocalTime, and measures differences between two times. Parse
 * walks the text with one position that ReadDate and ReadNumber advance, and each step gives up
 * with nullopt at the first character that does not fit. The small readers check only shape and
 * digit counts; Make then decides whether the fields form a real date and time. System time points
 * go through ToLocal before they are formatted.
 */
#include "common/util/date_time_text.h"

#include <time.h>

#include <cstdio>

#include "common/util/text_chars.h"

namespace tavlen::common {
namespace {

using namespace std::chrono;

// Reads 1 to maxDigits digits at pos; advances pos.
std::optional<int> ReadNumber(std::string_view s, std::size_t& pos, std::size_t maxDigits) {
    std::size_t start = pos;
    int n = 0;
    // The digit limit also keeps n small: callers ask for at most four digits, so it cannot
    // overflow.
    while (pos < s.size() && pos - start < maxDigits && s[pos] >= '0' && s[pos] <= '9') {
        n = n * 10 + (s[pos] - '0');
        ++pos;
    }
    if (pos == start) return std::nullopt;
    // More digits than allowed makes the text invalid.
    if (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') return std::nullopt;
    return n;
}

// Division rounding down, where C++ rounds toward zero: -61 / 60 is -1 with a remainder, so the
// result is -2.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Numbers as read, not yet checked against the calendar: month 13 can stand here until Make
// refuses it.
struct DateFields {
    int year = 0, month = 0, day = 0;
};

// Year first ("2026-12-17", "2026/12/17", "2026.12.17") or month first ("12/17/2026"); the
// year has four digits. Advances pos past the date.
std::optional<DateFields> ReadDate(std::string_view s, std::size_t& pos) {
    const auto first = ReadNumber(s, pos, 4);
    if (!first || pos >= s.size()) return std::nullopt;
    const char sep = s[pos];
    // The position doubles as the count of digits read, so pos must be 0 on entry. Four digits
    // mean a year, one or two a month, and three are refused below.
    const bool yearFirst = pos == 4;
    if (!yearFirst && pos > 2) return std::nullopt;
    if (yearFirst ? (sep != '-' && sep != '/' && sep != '.') : sep != '/') return std::nullopt;
    ++pos;
    const auto second = ReadNumber(s, pos, 2);
    // The second separator must equal the first, so "2026-12/17" is refused.
    if (!second || pos >= s.size() || s[pos] != sep) return std::nullopt;
    ++pos;
    const std::size_t lastStart = pos;
    const auto third = ReadNumber(s, pos, yearFirst ? 2 : 4);
    if (!third) return std::nullopt;
    if (yearFirst) return DateFields{*first, *second, *third};
    // ReadNumber would accept a shorter year, so the length is checked here: "12/17/26" gives
    // nullopt.
    if (pos - lastStart != 4) return std::nullopt;
    return DateFields{*third, *first, *second};
}

// The hour on a 24-hour clock: the rest of the text after the time is empty, or blanks and
// "AM" or "PM" (any letter case) after an hour of 1 to 12.
std::optional<int> ApplyHalfDay(std::string_view rest, int hour) {
    if (rest.empty()) return hour;
    std::size_t pos = 0;
    while (pos < rest.size() && rest[pos] == ' ') ++pos;
    const std::string_view mark = rest.substr(pos);
    // At least one blank must precede the mark, so "10:30PM" is refused. Any other trailing text
    // also ends in nullopt.
    if (pos == 0 || mark.size() != 2 || (mark[1] != 'M' && mark[1] != 'm')) return std::nullopt;
    if (hour < 1 || hour > 12) return std::nullopt;
    // The remainder moves 12 to 0: 12 AM becomes 0, 12 PM becomes 12 and 1 PM becomes 13.
    if (mark[0] == 'A' || mark[0] == 'a') return hour % 12;
    if (mark[0] == 'P' || mark[0] == 'p') return hour % 12 + 12;
    return std::nullopt;
}

}  // namespace

std::optional<LocalTime> Make(int year, int month, int day, int hour, int minute, int second) {
    const year_month_day ymd{std::chrono::year{year},
                             std::chrono::month{static_cast<unsigned>(month)},
                             std::chrono::day{static_cast<unsigned>(day)}};
    // month and day are tested as signed numbers because the casts above lose a minus sign. ok()
    // covers the calendar, such as 30 February.
    if (month < 1 || day < 1 || !ymd.ok()) return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        return std::nullopt;
    }
    return local_days{ymd} + hours{hour} + minutes{minute} + seconds{second};
}

std::string Format(LocalTime t) {
    // floor, unlike a plain cast, rounds down before 1970 too, so the time of day left over is
    // never negative.
    const auto days = floor<std::chrono::days>(t);
    const year_month_day ymd{days};
    const hh_mm_ss hms{t - days};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                  static_cast<int>(hms.seconds().count()));
    return buf;
}

std::string Format(system_clock::time_point t) {
    return Format(ToLocal(t));
}

std::optional<LocalTime> Parse(std::string_view text) {
    const std::string_view s = textchars::TrimBlanks(text);
    std::size_t pos = 0;
    const auto date = ReadDate(s, pos);
    if (!date) return std::nullopt;
    // A date alone means midnight, from Make's default arguments.
    if (pos == s.size()) return Make(date->year, date->month, date->day);

    if (s[pos] != ' ' && s[pos] != 'T') return std::nullopt;
    while (pos < s.size() && (s[pos] == ' ' || s[pos] == 'T')) ++pos;
    const auto hour = ReadNumber(s, pos, 2);
    if (!hour || pos >= s.size() || s[pos] != ':') return std::nullopt;
    ++pos;
    const auto minute = ReadNumber(s, pos, 2);
    if (!minute) return std::nullopt;
    int second = 0;
    if (pos < s.size() && s[pos] == ':') {
        ++pos;
        const auto sec = ReadNumber(s, pos, 2);
        if (!sec) return std::nullopt;
        second = *sec;
        if (pos < s.size() && s[pos] == '.') {
            ++pos;
            const std::size_t digits = pos;
            while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') ++pos;
            // A point needs at least one digit after it: "10:00:05.7" gives second 5, and
            // "10:00:05." is refused.
            if (pos == digits) return std::nullopt;
        }
    }
    // Whatever is left after the time is judged here, so stray text cannot pass unnoticed.
    const auto hour24 = ApplyHalfDay(s.substr(pos), *hour);
    if (!hour24) return std::nullopt;
    return Make(date->year, date->month, date->day, *hour24, *minute, second);
}

LocalTime ToLocal(system_clock::time_point t) {
    const time_t secs = system_clock::to_time_t(floor<seconds>(t));
    struct tm local {};
    localtime_r(&secs, &local);
    // struct tm counts years from 1900 and months from 0. A leap second is reported as 60, which
    // Make would refuse, so it is shown as 59; if Make still refuses, the result is the epoch,
    // 1970-01-01 00:00:00.
    return Make(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                local.tm_sec == 60 ? 59 : local.tm_sec)
        .value_or(LocalTime{});
}

LocalTime Now(const platform::ui::Clock& clock) {
    return ToLocal(clock.Now());
}

std::int64_t SecondsBetween(LocalTime from, LocalTime to) {
    return (to - from).count();
}

std::int64_t MinutesBetween(LocalTime from, LocalTime to) {
    const std::int64_t a = from.time_since_epoch().count();
    const std::int64_t b = to.time_since_epoch().count();
    // Each time is cut to its minute before subtracting. Dividing the difference instead would
    // turn the one second from 10:00:59 to 10:01:00 into 0 minutes.
    return FloorDiv(b, 60) - FloorDiv(a, 60);
}

}  // namespace tavlen::common
