/*
 * Checks the reading of numbers from loose text and the writing of numbers as text. NumericValue
 * takes the number a text begins with and gives 0 without one; the clamped and range-checked forms
 * turn such a number into a whole one. WholeNumberText is strict and takes the whole text or
 * nothing. The last test switches the process locale to show that the decimal separator stays a
 * point.
 */
#include "common/util/numeric_value.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <optional>

namespace tavlen {
namespace {

// Reading stops at the first character that does not fit: "3.4.5" gives 3.4. An exponent without
// digits is left out, so "2e+" gives 2. Too large a number becomes infinity, too small a one 0.
TEST(NumericValueTest, LeadingNumberOfTheText) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"", 0},
        {"abc", 0},
        {" 16382457", 16382457},
        {"120", 120},
        {"  -2.5", -2.5},
        {"+7", 7},
        {"0.5", 0.5},
        {"1.0", 1},
        {".5", 0.5},
        {"-.25x", -0.25},
        {"12abc", 12},
        {"3.4.5", 3.4},
        {"1e3", 1000},
        {"1.5E-2z", 0.015},
        {"2e", 2},
        {"2e+", 2},
        {"-", 0},
        {".", 0},
        {"- 5", 0},
        {"\t\r\n 9", 9},
        {"１２", 0},
        {"50 分", 50},
        {"1e999", HUGE_VAL},
        {"1e-999", 0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(common::NumericValue(c.text), c.value) << c.text;
}

TEST(NumericValueTest, WholeNumbersAreClampedOrRefusedOutsideTheirRange) {
    const struct {
        const char* text;
        int clamped;                // into 0..100
        // The fraction is dropped before the check, so "-0.5" becomes 0 and is within, while "-1"
        // is not.
        std::optional<int> within;  // refused outside 0..100
    } cases[] = {
        {"", 0, 0},
        {"abc", 0, 0},
        {"42", 42, 42},
        {" 7.9", 7, 7},
        {"-0.5", 0, 0},
        {"100", 100, 100},
        {"101", 100, std::nullopt},
        {"-1", 0, std::nullopt},
        {"1e10", 100, std::nullopt},
        {"99999999999", 100, std::nullopt},
        {"1e300", 100, std::nullopt},
        {"-1e300", 0, std::nullopt},
        {"1e999", 100, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(common::ClampedNumericValue<int>(c.text, 0, 100), c.clamped);
        EXPECT_EQ(common::NumericValueWithin<int>(c.text, 0, 100), c.within);
    }
    // The whole range of the type, up to its ends.
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    // A double cannot hold kMax exactly; it rounds up to 2^63, which no longer fits the type. The
    // end of the range must therefore come out without a cast of such a value.
    EXPECT_EQ(common::ClampedNumericValue<std::int64_t>("1e19", 0, kMax), kMax);
    EXPECT_EQ(common::ClampedNumericValue<int>("2147483647", 0, std::numeric_limits<int>::max()),
              std::numeric_limits<int>::max());
    EXPECT_EQ(common::NumericValueWithin<int>("2147483648", 0, std::numeric_limits<int>::max()),
              std::nullopt);
    // 1.5 becomes 1, which lies below the lower end 2.
    EXPECT_EQ(common::NumericValueWithin<int>("1.5", 2, 9),
              std::nullopt);  // the fraction is dropped
    // NaN compares false with both ends, so a plain range check would not catch it. Clamping gives
    // 0, the range check no value.
    EXPECT_EQ(ClampToWhole<int>(std::nan("")), 0);
    EXPECT_EQ(WholeWithin<int>(std::nan(""), 0, 9), std::nullopt);
}

// Blanks, a plus sign, a point or an exponent refuse the text, and a number one past the type's
// maximum is refused instead of clamped.
TEST(NumericValueTest, WholeNumberTextIsExact) {
    const struct {
        const char* text;
        std::optional<std::int64_t> value;
    } cases[] = {
        {"12", 12},
        {"-12", -12},
        {"0", 0},
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        {"9223372036854775808", std::nullopt},
        {"", std::nullopt},
        {" 12", std::nullopt},
        {"12 ", std::nullopt},
        {"+12", std::nullopt},
        {"1.0", std::nullopt},
        {"1e3", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(common::WholeNumberText(c.text), c.value) << c.text;
    // Both ends of the range belong to it.
    EXPECT_EQ(common::WholeNumberText("5", 1, 5), 5);
    EXPECT_EQ(common::WholeNumberText("6", 1, 5), std::nullopt);
    EXPECT_EQ(common::WholeNumberText("0", 1, 5), std::nullopt);
}

TEST(NumericValueTest, NumbersAreWrittenAsPlainAndOneDecimalTexts) {
    const struct {
        double value;
        const char* plain;
        const char* oneDecimal;
    } cases[] = {
        {30, "30", "30.0"},    {2.5, "2.5", "2.5"},
        {0.75, "0.75", "0.8"}, {0.25, "0.25", "0.3"},
        {0.35, "0.35", "0.4"}, {-0.25, "-0.25", "-0.3"},
        {0, "0", "0.0"},       {-0.0, "0", "0.0"},
        {0.04, "0.04", "0.0"}, {1e20, "1e+20", "100000000000000000000.0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(common::NumberText(c.value), c.plain) << c.value;
        EXPECT_EQ(common::OneDecimalText(c.value), c.oneDecimal) << c.value;
    }
    // Blanks around the number and a bare point at either end of the digits are accepted, an
    // exponent is not.
    for (const char* yes : {"0.5", "-2", ".5", " 3 ", "+1.", "200"})
        EXPECT_TRUE(common::IsPlainNumber(yes)) << yes;
    for (const char* no : {"", "abc", "1.5x", "1e3", ".", "-", "1.2.3", "0,5"})
        EXPECT_FALSE(common::IsPlainNumber(no)) << no;
}

TEST(NumericValueTest, IgnoresTheLocalesDecimalSeparator) {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because the next setlocale call may overwrite the text behind the pointer.
    std::string saved = old ? old : "C";
    // A failed call leaves the locale as it was, so skipping here needs no restore.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no German locale";
    EXPECT_DOUBLE_EQ(common::NumericValue("0.5"), 0.5);
    // The comma ends the number even where the locale uses it as the decimal separator.
    EXPECT_DOUBLE_EQ(common::NumericValue("0,5"), 0);
    EXPECT_EQ(common::OneDecimalText(0.75), "0.8");
    EXPECT_EQ(common::NumberText(2.5), "2.5");
    std::setlocale(LC_NUMERIC, saved.c_str());
}

}  // namespace
}  // namespace tavlen
