#pragma once
// The exam clock's displays: the elapsed-time odometer and the remaining time of an exam window.
#include <array>
#include <chrono>
#include <string>

namespace tavlen::papers {

// Six digits: units and tens of seconds, of minutes and of hours.
using ElapsedDigits = std::array<int, 6>;

// One odometer step (hms): seconds 0..59, minutes 0..59, hours 0..99; after 99:59:59 comes
// 00:00:00.
void StepElapsed(ElapsedDigits& digits);
// "HH:MM:SS".
std::string ElapsedHms(const ElapsedDigits& digits);
// "HH小时MM分SS秒" (ElapsedTimeText).
std::string ElapsedChinese(const ElapsedDigits& digits);

// The remaining time of an exam window (djs): start + limit minutes − now as "h小时mm分ss秒"
// (whole hours without a leading zero). Past the end it stays at "0小时00分00秒".
std::string RemainingTimeText(std::chrono::system_clock::time_point start, double limitMinutes,
                              std::chrono::system_clock::time_point now);

}  // namespace tavlen::papers
