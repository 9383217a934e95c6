/*
 * Checks the turning of local date-times into text and back, the differences between two of them,
 * and the reading of local time from a clock. Parsed values are compared through Format, so a
 * fault in Format shows up in the parse cases too. The tables run in loops that print the input on
 * a failure. The last test changes the time zone of the whole process and puts it back before it
 * ends.
 */
#include "common/util/date_time_text.h"

#include <gtest/gtest.h>

#include "support/fake_ui.h"

namespace tavlen {
namespace {

// The result of Make is unwrapped at once, so the fields must form a real date and time. Time
// fields left out give midnight.
common::LocalTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return common::Make(y, mo, d, h, mi, s).value();
}

TEST(DateTimeTextTest, FormatsIso) {
    EXPECT_EQ(common::Format(At(2012, 3, 5, 7, 8, 9)), "2012-03-05 07:08:09");
    EXPECT_EQ(common::Format(At(1999, 12, 31, 23, 59, 59)), "1999-12-31 23:59:59");
}

// Separators within a date must match, so "2012-3/5" is refused while "2012.3.5" is read. A
// fraction of a second is cut, not rounded: 22.873 gives 22. With AM or PM the hour must lie in
// 1..12, and 12 AM becomes hour 0.
TEST(DateTimeTextTest, ParsesTheFormsTextsComeIn) {
    struct Case {
        const char* text;
        // No value marks a text that Parse must refuse.
        std::optional<std::string> iso;
    } cases[] = {
        {"2012-3-5 14:03:22", "2012-03-05 14:03:22"},
        {"2012-03-05 14:03:22", "2012-03-05 14:03:22"},
        {"2012/3/5 4:03:22", "2012-03-05 04:03:22"},
        {"2012.3.5", "2012-03-05 00:00:00"},
        {"2011-8-10", "2011-08-10 00:00:00"},
        {"  2012-3-5 9:05  ", "2012-03-05 09:05:00"},
        {"2012-03-05T14:03:22", "2012-03-05 14:03:22"},
        {"2012-03-05 14:03:22.873", "2012-03-05 14:03:22"},
        {"2012-2-29", "2012-02-29 00:00:00"},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"abc", std::nullopt},
        {"2011-2-29", std::nullopt},
        {"2012-13-1", std::nullopt},
        {"2012-0-1", std::nullopt},
        {"2012-3-5 24:00:00", std::nullopt},
        {"2012-3-5 10:60", std::nullopt},
        {"2012-3/5", std::nullopt},
        {"12-3-5", std::nullopt},
        {"2012-3-5 10", std::nullopt},
        {"2012-3-5 10:00:00 x", std::nullopt},
        {"2012-3-5x", std::nullopt},
        {"2012-003-5", std::nullopt},
        // Server clocks answer in the form of their locale.
        {"2026-12-17 21:46:49", "2026-12-17 21:46:49"},
        {"2026/12/17 21:46:49", "2026-12-17 21:46:49"},
        {"2026-12-17 21:46", "2026-12-17 21:46:00"},
        {"2026/12/17 21:46", "2026-12-17 21:46:00"},
        {"12/17/2026 9:46:49 PM", "2026-12-17 21:46:49"},
        {"12/17/2026 9:46 PM", "2026-12-17 21:46:00"},
        {"12/17/2026 9:46:49 AM", "2026-12-17 09:46:49"},
        {"1/5/2026 12:00:01 AM", "2026-01-05 00:00:01"},
        {"1/5/2026 12:30:00 PM", "2026-01-05 12:30:00"},
        {"12/17/2026 9:46:49 pm", "2026-12-17 21:46:49"},
        {"12/17/2026 21:46:49", "2026-12-17 21:46:49"},
        {"12/17/2026", "2026-12-17 00:00:00"},
        {"2026/12/17 9:46:49 PM", "2026-12-17 21:46:49"},
        {"12/17/2026 13:46:49 PM", std::nullopt},
        {"12/17/2026 0:46:49 AM", std::nullopt},
        {"12/17/2026 9:46:49PM", std::nullopt},
        {"12/17/2026 9:46:49 XM", std::nullopt},
        {"17/12/2026 9:46:49 PM", std::nullopt},
        {"12-17-2026 9:46:49", std::nullopt},
        {"12/17/26 9:46:49", std::nullopt},
        {"123/1/2026", std::nullopt},
        {"2/30/2026", std::nullopt},
    };
    for (const auto& c : cases) {
        auto t = common::Parse(c.text);
        if (!c.iso) {
            EXPECT_FALSE(t.has_value()) << c.text;
        } else {
            // The next line dereferences t, so an empty result has to leave the test here.
            ASSERT_TRUE(t.has_value()) << c.text;
            EXPECT_EQ(common::Format(*t), *c.iso) << c.text;
        }
    }
}

// Minutes count the changes of the minute, not full spans of 60 seconds. From 10:00:59 to 10:01:00
// is 1 second and 1 minute, while 10:00:00 to 10:00:59 is 59 seconds and 0 minutes. The 1969 case
// needs rounding down: dividing -30 and 10 seconds by 60 with truncation would put both in minute
// 0 and lose the boundary.
TEST(DateTimeTextTest, DifferencesCountBoundariesCrossed) {
    struct Case {
        common::LocalTime from, to;
        std::int64_t seconds, minutes;
    } cases[] = {
        {At(2012, 3, 5, 10, 0, 59), At(2012, 3, 5, 10, 1, 0), 1, 1},
        {At(2012, 3, 5, 10, 0, 0), At(2012, 3, 5, 10, 0, 59), 59, 0},
        {At(2012, 3, 5, 10, 0, 30), At(2012, 3, 5, 12, 0, 29), 7199, 120},
        {At(2012, 3, 5, 10, 0, 30), At(2012, 3, 5, 11, 59, 59), 7169, 119},
        {At(2012, 3, 5, 23, 59, 59), At(2012, 3, 6, 0, 0, 0), 1, 1},
        {At(2012, 3, 5, 10, 1, 0), At(2012, 3, 5, 10, 0, 59), -1, -1},
        {At(1969, 12, 31, 23, 59, 30), At(1970, 1, 1, 0, 0, 10), 40, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(common::SecondsBetween(c.from, c.to), c.seconds)
            << common::Format(c.from) << " " << common::Format(c.to);
        EXPECT_EQ(common::MinutesBetween(c.from, c.to), c.minutes)
            << common::Format(c.from) << " " << common::Format(c.to);
    }
}

TEST(DateTimeTextTest, LocalTimeOfTheClockFollowsTheTimeZone) {
    testing::FakeClock clock;
    const char* old = getenv("TZ");
    // Copied because a later setenv may invalidate the text that getenv returned. After that, old
    // serves just to tell whether TZ was set.
    std::string saved = old ? old : "";
    setenv("TZ", "Asia/Shanghai", 1);
    tzset();
    // 20:00:01.5 UTC on March 5. Shanghai is 8 hours ahead, which gives 04:00:01 on March 6 with
    // the half second dropped.
    clock.now = std::chrono::sys_days{std::chrono::year{2012} / 3 / 5} + std::chrono::hours{20} +
                std::chrono::milliseconds{1500};
    EXPECT_EQ(common::Format(common::Now(clock)), "2012-03-06 04:00:01");
    EXPECT_EQ(common::Format(clock.now), "2012-03-06 04:00:01");
    // An unset TZ has to be removed again, since an empty one is not the same to the C library as
    // none.
    if (old) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    // The C library keeps the zone it has read, so the restored TZ has to be loaded again for
    // later tests.
    tzset();
}

}  // namespace
}  // namespace tavlen
