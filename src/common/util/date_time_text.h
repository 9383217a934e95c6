#pragma once
// Date-times as text. Stored date-times are ISO "YYYY-MM-DD HH:MM:SS" (local wall-clock time,
// which sorts correctly as text); texts from the server, the user or older files are parsed in
// the looser forms they come in. Differences count boundaries crossed, as the exam rules do.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/clock.h"

namespace tavlen::common {

// A wall-clock date and time without a time zone, to the second.
using LocalTime = std::chrono::local_seconds;

// Builds a time from its fields; nullopt for an impossible date or time.
std::optional<LocalTime> Make(int year, int month, int day, int hour = 0, int minute = 0,
                              int second = 0);

// "YYYY-MM-DD HH:MM:SS".
std::string Format(LocalTime t);
// The local wall-clock time of a system time point, formatted as above.
std::string Format(std::chrono::system_clock::time_point t);

// Parses a date, year first ("YYYY-M-D", "YYYY/M/D", "YYYY.M.D") or month first
// ("M/D/YYYY"), optionally followed by blanks (or "T") and "H:MM" or "H:MM:SS" (a fraction of
// a second is dropped), and optionally by blanks and "AM" or "PM" after an hour of 1 to 12.
// Surrounding blanks are ignored. "" and any other text give nullopt, as does an impossible
// date or time.
std::optional<LocalTime> Parse(std::string_view text);

// The local wall-clock time of a system time point (truncated to the second).
LocalTime ToLocal(std::chrono::system_clock::time_point t);
// The clock's current local time.
LocalTime Now(const platform::ui::Clock& clock);

// Whole seconds from `from` to `to` (negative when `to` is earlier).
std::int64_t SecondsBetween(LocalTime from, LocalTime to);
// Minute boundaries crossed from `from` to `to`: 10:00:59 to 10:01:00 is 1, 10:00:00 to
// 10:00:59 is 0 (negative when `to` is earlier).
std::int64_t MinutesBetween(LocalTime from, LocalTime to);

}  // namespace tavlen::common
