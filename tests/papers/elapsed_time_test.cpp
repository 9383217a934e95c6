/*
 * Checks two ways of telling exam time. The digit counter moves one second per step, so After
 * reaches a time by that many steps from all zeros, and both the colon form and the Chinese form
 * read the same digits. The remaining time is computed from a start, a limit in minutes and the
 * current time.
 */
#include "papers/elapsed_time.h"

#include <gtest/gtest.h>

namespace tavlen::papers {
namespace {

ElapsedDigits After(int steps) {
    ElapsedDigits d{};
    for (int i = 0; i < steps; ++i) StepElapsed(d);
    return d;
}

TEST(ElapsedTime, OdometerCountsSecondsMinutesAndHours) {
    EXPECT_EQ(ElapsedHms(After(0)), "00:00:00");
    EXPECT_EQ(ElapsedHms(After(1)), "00:00:01");
    EXPECT_EQ(ElapsedHms(After(60)), "00:01:00");
    EXPECT_EQ(ElapsedHms(After(3599)), "00:59:59");
    EXPECT_EQ(ElapsedHms(After(3600 + 61)), "01:01:01");
    EXPECT_EQ(ElapsedChinese(After(1)), "00小时00分01秒");
    EXPECT_EQ(ElapsedChinese(After(36000 + 600 + 10)), "10小时10分10秒");
}

TEST(ElapsedTime, AfterTheLastValueTheOdometerShowsZero) {
    ElapsedDigits d{9, 5, 9, 5, 9, 9};
    EXPECT_EQ(ElapsedHms(d), "99:59:59");
    StepElapsed(d);
    EXPECT_EQ(ElapsedHms(d), "00:00:00");
}

TEST(ElapsedTime, RemainingTimeOfAnExamWindow) {
    using namespace std::chrono;
    const system_clock::time_point start{seconds(1'800'000'000)};
    EXPECT_EQ(RemainingTimeText(start, 120, start), "2小时00分00秒");
    // 7200 s less 3291 s leaves 3909 s: 1 h, 5 min, 9 s; hours stay unpadded.
    EXPECT_EQ(RemainingTimeText(start, 120, start + seconds(54 * 60 + 51)), "1小时05分09秒");
    EXPECT_EQ(RemainingTimeText(start, 1, start + seconds(59)), "0小时00分01秒");
    // Past the end (the clock paused after an idle cut) it stays at zero.
    EXPECT_EQ(RemainingTimeText(start, 1, start + seconds(75)), "0小时00分00秒");
    // Long limits count whole hours.
    EXPECT_EQ(RemainingTimeText(start, 25 * 60, start), "25小时00分00秒");
    // 59,999,999,999 s, more than 32 bits can hold.
    EXPECT_EQ(RemainingTimeText(start, 1e9, start + seconds(1)), "16666666小时39分59秒");
}

}  // namespace
}  // namespace tavlen::papers
