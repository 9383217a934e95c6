/*
 * Presses the calculator's keys by caption and compares the texts it then shows. Text1 holds the
 * entry, where a computed number has a space in place of a minus sign and no zero before the
 * point; Label2 shows the same with that zero, and Label1 shows stack values. One calculator lives
 * through each test, so memory, stack and pending operator carry over from key to key until
 * something clears them.
 */
#include "shell/calculator/calculator_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/util/numeric_value.h"
#include "shell/calculator/number_text.h"
#include "support/scripted_random.h"

namespace tavlen::shell {
namespace {

class CountingClipboard : public CalculatorClipboard {
  public:
    void Clear() override { ++clears; }
    int clears = 0;
};

// Keys by caption; "x2", "x3" and "+/-" name the square, the cube and the sign key. A token of
// several digits presses each digit.
class CalculatorTest : public ::testing::Test {
  protected:
    // The load clears the clipboard once, so every test starts with a count of 1.
    CalculatorTest() { calc.Form_Load(); }
    void Key(const std::string& token) {
        const auto& keys = CalculatorKeys();
        // The key is returned by value. A miss is recorded as a failure and the first key is used
        // instead, since ASSERT cannot be used in a lambda that returns a result.
        auto find = [&](const char* array, int index) {
            for (const auto& k : keys)
                if (std::string(k.array) == array && k.index == index) return k;
            ADD_FAILURE() << "no key " << array << index;
            return keys.front();
        };
        if (token == "x2") return calc.Press(find("Command6", 1));
        if (token == "x3") return calc.Press(find("Command6", 8));
        if (token == "+/-") return calc.Press(find("Command14", 0));
        // A whole caption wins over single digits. A token such as 12, when no key bears it, falls
        // through and presses 1 and then 2.
        for (const auto& k : keys) {
            if (token == k.caption) return calc.Press(k);
        }
        // A failed ASSERT leaves Key alone, and Keys would go on with its next token. A test stops
        // at once only where it wraps the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_FALSE(token.empty());
        for (char c : token) {
            ASSERT_TRUE(c >= '0' && c <= '9') << token;
            calc.Press(find("Command1", c - '0'));
        }
    }
    void Keys(const std::vector<std::string>& tokens) {
        for (const auto& t : tokens) Key(t);
    }
    // clipboard and random are declared before calc, which is built from them.
    CountingClipboard clipboard;
    testing::ScriptedRandomSource random;
    Calculator calc{clipboard, random};
};

struct Sequence {
    std::vector<std::string> keys;
    const char* entry;
    const char* display;  // nullptr: the entry
};

TEST_F(CalculatorTest, TableOfKeySequences) {
    // There is no precedence: in 2 + 3 * 4 the * key first makes 5, and = then gives 20. With no
    // second operand, 2 + = adds the entry to itself. The sine of 30 comes out as .500000000059208
    // because degrees are turned with 3.141592654, slightly above pi.
    const Sequence cases[] = {
        // entry
        {{".", "5"}, " .5", "0.5"},
        {{"0", "5"}, " 5", nullptr},
        {{"1", "00"}, " 100", nullptr},
        {{"1", ".", "5", "C", ".", "5"}, " 0.5", nullptr},  // the point is free again after C
        {{"1", ".", "5", "."}, " 1.5", nullptr},
        {{"12", "Back"}, " 1", nullptr},
        {{"0", "+/-"}, " 0", nullptr},
        {{"3", "+/-"}, "-3", nullptr},
        // chains, left to right
        {{"2", "+", "3", "*", "4", "="}, " 20", nullptr},
        {{"2", "+", "3", "=", "5"}, " 5", nullptr},
        {{"2", "+", "3", "=", "5", "+", "1", "="}, " 6", nullptr},
        {{"2", "+", "="}, " 4", nullptr},
        // errors leave the value
        {{"1", "/", "0", "="}, " 1", nullptr},
        {{"7", "%", "0", "="}, " 7", nullptr},
        {{"2", "xPOy", "999999999", "="}, " 2", nullptr},
        // each operator applies the one before it: 10^300 * 10, then that ^300 overflows
        {{"10", "xPOy", "300", "*", "10", "xPOy", "300", "="}, " 1E+301", nullptr},
        {{"10", "xPOy", "300", "*", "10", "xPOy", "300", "*", "2", "="}, " 2E+301", nullptr},
        {{"171", "n !"}, " 171", nullptr},
        // remainder, combinations, powers
        {{"7", "%", "3", "="}, " 1", nullptr},
        {{"7", "+/-", "%", "3", "="}, "-1", nullptr},
        {{"5", "ncr", "0", "="}, " 1", nullptr},
        {{"5", "npr", "5", "="}, " 120", nullptr},
        {{"13", "ncr", "2", "="}, " 78", nullptr},
        {{"3", "ncr", "5", "="}, " 3", nullptr},
        {{"1000000000", "npr", "1000000", "="}, " 1000000000", nullptr},
        {{"2", "xPOy", "1", "+/-", "="}, " .5", "0.5"},
        {{"0", "xPOy", "3", "="}, " 0", nullptr},
        // unary functions on the value itself
        {{"0", "n !"}, " 1", nullptr},
        {{"12", "n !"}, " 479001600", nullptr},
        {{"13", "n !"}, " 6227020800", nullptr},
        {{"2", ".", "5", "1/ X"}, " .4", "0.4"},
        {{"0", "1/ X"}, " 0", nullptr},
        {{"46299", "x2"}, " 2143597401", nullptr},
        {{"46300", "x2"}, " 2143690000", nullptr},
        {{"1290", "x3"}, " 2146689000", nullptr},
        {{"9", "Sq[x]"}, " 3", nullptr},
        {{"9", "+/-", "Sq[x]"}, "-9", nullptr},
        // trigonometry in degrees, logarithms
        {{"30", "sin"}, " .500000000059208", "0.500000000059208"},
        {{"1", "atan"}, " 44.9999999941242", nullptr},
        {{"30", "asin"}, " 30", nullptr},
        {{"0", "ln"}, " 0", nullptr},
        {{"1000", "log"}, " 3", nullptr},
        {{"700", "e(x]"}, " 700", nullptr},
        {{"0", "e(x]"}, " 1", nullptr},
        // memory: MR fills the entry only
        {{"5", "M +", "C", "3", "M *", "MR"}, " 15", nullptr},
        {{"5", "+", "3", "M +", "MR", "="}, " 8", nullptr},
        {{"5", "M +", "C", "0", "M /", "MR"}, " 5", nullptr},
        {{"5", "M +", "MC", "MR"}, " 0", nullptr},
        // constants
        {{"pi"}, "3.141592654", nullptr},
        {{"g"}, "9.86", nullptr},
        {{"h", "+", "1", "="}, " 7.625", nullptr},
        // the stack
        {{"4", "push", "C", "7", "push", "View", "del", "copy"}, " 7", nullptr},
    };
    for (const Sequence& c : cases) {
        // All rows share one calculator. If the 15 left in memory by one row stayed, M + in the
        // next would make it 18 and the row would end at 23 instead of 8.
        calc.Form_Load();
        calc.Command4_Click();
        Keys(c.keys);
        std::string keys;
        for (const auto& k : c.keys) keys += k + " ";
        EXPECT_EQ(calc.state().Text1, c.entry) << keys;
        EXPECT_EQ(calc.state().Label2, c.display ? c.display : c.entry) << keys;
    }
}

// With the rounded 3.141592654, 90 degrees lies about 2E-10 past the right angle, where the
// tangent is near -4.9E+9.
TEST_F(CalculatorTest, TangentOfNinetyIsLargeNotAFailure) {
    Keys({"90", "tan"});
    EXPECT_LT(common::NumericValue(calc.state().Text1), -1e9);
}

TEST_F(CalculatorTest, StackViewAndItsLimit) {
    ASSERT_NO_FATAL_FAILURE(Key("View"));
    EXPECT_EQ(calc.state().Label1, " 0");  // an empty stack shows position 0
    // Each View goes one deeper, last pushed first: 7, then 4.
    Keys({"4", "push", "C", "7", "push", "View"});
    EXPECT_EQ(calc.state().Label1, " 7");
    ASSERT_NO_FATAL_FAILURE(Key("View"));
    EXPECT_EQ(calc.state().Label1, " 4");
    ASSERT_NO_FATAL_FAILURE(Key("C"));
    for (int i = 0; i < Calculator::kStackSize + 5; ++i) Key("push");  // a full stack takes no more
    ASSERT_NO_FATAL_FAILURE(Key("del"));
    ASSERT_NO_FATAL_FAILURE(Key("del"));
    EXPECT_EQ(calc.state().Label1, " 0");
}

TEST_F(CalculatorTest, VeryLongInputIsCut) {
    for (int i = 0; i < 500; ++i) Key("9");
    ASSERT_NO_FATAL_FAILURE(Key("."));
    EXPECT_LE(calc.state().Text1.size(), Calculator::kMaxEntryLength);
    Keys({"*", "99999999", "=", "x3", "x2", "n !", "e(x]"});
    // (1E+31 * 99999999) cubed and squared; the factorial and e^x are out of range.
    const std::string& t = calc.state().Text1;
    // 9.9999999E+38 cubed is 9.9999997E+116, and that squared is 9.9999994E+233. The last two keys
    // leave it as it is.
    EXPECT_EQ(t.substr(0, 10), " 9.9999994");
    EXPECT_EQ(t.substr(t.size() - 5), "E+233");
}

TEST_F(CalculatorTest, ClipboardIsClearedAtOpeningAndOnAllClear) {
    EXPECT_EQ(clipboard.clears, 1);
    // AC empties the memory as well: MR brings 0, not 5.
    Keys({"5", "M +", "AC", "MR"});
    EXPECT_EQ(clipboard.clears, 2);
    EXPECT_EQ(calc.state().Text1, " 0");
    ASSERT_NO_FATAL_FAILURE(Key("退出"));
    EXPECT_TRUE(calc.state().closed);
}

TEST_F(CalculatorTest, RandomNumberHasSevenDigits) {
    // 12345678 / 16777216 is about .73585975, which rounds to .7358598.
    random.numbers = {12345678};
    ASSERT_NO_FATAL_FAILURE(Key("Rnd"));
    EXPECT_EQ(calc.state().Text1, " .7358598");
}

TEST(CalculatorNumberText, Forms) {
    // Fifteen significant digits are kept, so 999999999999999.9 rounds up to 1E+15, while the
    // fifteen digits of 123456789012345 stay plain. Small values turn to an exponent between .001
    // and .0001. Negative zero is written like zero, without a minus.
    const std::pair<double, const char*> cases[] = {
        {0.5, " .5"},
        {-0.5, "-.5"},
        {0.0, " 0"},
        {-0.0, " 0"},
        {1e20, " 1E+20"},
        {1e-5, " 1E-05"},
        {1.23456789012345678e17, " 1.23456789012346E+17"},
        {123456789012345.0, " 123456789012345"},
        {999999999999999.9, " 1E+15"},
        {0.001, " .001"},
        {0.0001, " 1E-04"},
        {2143597401.0, " 2143597401"},
        {-12.25, "-12.25"},
    };
    for (const auto& [v, text] : cases) EXPECT_EQ(CalculatorNumberText(v), text) << v;
    // The second argument takes the place of the fifteen digits.
    EXPECT_EQ(CalculatorNumberText(0.123456789, 7), " .1234568");
}

}  // namespace
}  // namespace tavlen::shell
