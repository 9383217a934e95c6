#include "common/util/numeric_value.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

namespace tavlen {
namespace {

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
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(NumericValue(c.text), c.value) << c.text;
}

TEST(NumericValueTest, IgnoresTheLocalesDecimalSeparator) {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    std::string saved = old ? old : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no German locale";
    EXPECT_DOUBLE_EQ(NumericValue("0.5"), 0.5);
    EXPECT_DOUBLE_EQ(NumericValue("0,5"), 0);
    std::setlocale(LC_NUMERIC, saved.c_str());
}

}  // namespace
}  // namespace tavlen
