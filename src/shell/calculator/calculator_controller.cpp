/*
 * Runs a calculator without operator precedence: a Command2 key first applies the operation
 * waiting in op_ to pending_ and the entry, then takes its place, so 2 + 3 * 4 = gives 20. Press
 * routes a key from CalculatorKeys to its handler, and handlers change the entry through SetEntry,
 * which keeps Text1 and Label2 in step. opJustPressed_ and entryStarted_ tell whether the entry is
 * a finished result or a number being typed. Undefined or non-finite results are dropped, so the
 * last good value stays.
 */
#include "shell/calculator/calculator_controller.h"

#include <cmath>
#include <limits>
#include <optional>

#include "common/util/numeric_value.h"
#include "shell/calculator/number_text.h"

namespace tavlen::shell {
namespace {

// Radians in one degree: sin, cos and tan multiply by it, and atan divides by it.
constexpr double kDegree = 3.141592654 / 180;
constexpr int kMaxFactorial = 170;  // the largest n whose n! is a finite double

bool Finite(double v) {
    return std::isfinite(v);
}

// Removes leading blanks only; typed entries start with one, because Command1_Click begins them
// with " ".
std::string Trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : s.substr(first);
}

// x rounded to a 32-bit integer, halves to even; nullopt outside that range.
std::optional<std::int32_t> Rounded32(double x) {
    if (!Finite(x)) return std::nullopt;
    const double r = std::nearbyint(x);
    // Both limits are exact as doubles, so this test keeps the cast below in range; an
    // out-of-range cast would be undefined.
    if (r < std::numeric_limits<std::int32_t>::min() ||
        r > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(r);
}

// 0 and 1 skip the loop and give 1.
std::optional<double> Factorial(double n) {
    if (n < 0 || n > kMaxFactorial) return std::nullopt;
    double f = 1;
    for (int i = 2; i <= static_cast<int>(n); ++i) f *= i;
    return f;
}

// n! / (n - r)!, the product of the r numbers n - r + 1 .. n; nullopt on overflow.
std::optional<double> Permutations(double n, double r) {
    if (r > kMaxFactorial) return std::nullopt;  // a product of more factors overflows
    double p = 1;
    // With n = 5 and r = 2 this multiplies 5 * 4 = 20; r = 0 leaves 1.
    for (int i = 0; i < static_cast<int>(r); ++i) p *= n - i;
    return Finite(p) ? std::optional<double>(p) : std::nullopt;
}

std::optional<double> Combinations(double n, double r) {
    // C(n, r) equals C(n, n - r), so the smaller count gives the shorter loop.
    const double k = std::min(r, n - r);
    if (k > 1100) return std::nullopt;  // C(n, k) >= 2^k overflows
    double c = 1;
    // Multiplying before dividing makes c a whole C(n - k + i, i) after each step, as long as
    // doubles hold it exactly: C(5, 2) goes 1, 4, 10.
    for (int i = 1; i <= static_cast<int>(k); ++i) c = c * (n - k + i) / i;
    return Finite(c) ? std::optional<double>(std::nearbyint(c)) : std::nullopt;
}

}  // namespace

const std::vector<CalculatorKey>& CalculatorKeys() {
    // The index is what Press hands to the handler, so it must match the case labels there;
    // Command6 has gaps, with 4 for "n !" and 8 for "X³".
    static const std::vector<CalculatorKey> keys = {
        {"Command1", 0, "0"},     {"Command1", 1, "1"},     {"Command1", 2, "2"},
        {"Command1", 3, "3"},     {"Command1", 4, "4"},     {"Command1", 5, "5"},
        {"Command1", 6, "6"},     {"Command1", 7, "7"},     {"Command1", 8, "8"},
        {"Command1", 9, "9"},     {"Command1", 10, "."},    {"Command1", 11, "00"},
        {"Command2", 0, "+"},     {"Command2", 1, "-"},     {"Command2", 2, "/"},
        {"Command2", 3, "*"},     {"Command2", 4, "="},     {"Command2", 5, "ncr"},
        {"Command2", 6, "%"},     {"Command2", 7, "npr"},   {"Command2", 8, "xPOy"},
        {"Command6", 0, "1/ X"},  {"Command6", 1, "X²"},    {"Command6", 2, "Sq[x]"},
        {"Command6", 4, "n !"},   {"Command6", 8, "X³"},    {"Command5", 0, "sin"},
        {"Command5", 1, "cos"},   {"Command5", 2, "tan"},   {"Command5", 3, "asin"},
        {"Command5", 4, "acos"},  {"Command5", 5, "atan"},  {"Command10", 0, "ln"},
        {"Command10", 1, "log"},  {"Command10", 2, "e(x]"}, {"Command7", 0, "M +"},
        {"Command7", 1, "M -"},   {"Command7", 2, "M *"},   {"Command7", 3, "M /"},
        {"Command7", 4, "MR"},    {"Command7", 5, "MC"},    {"Command8", 0, "push"},
        {"Command8", 1, "View"},  {"Command8", 2, "del"},   {"Command8", 3, "copy"},
        {"Command9", 0, "Rnd"},   {"Command9", 1, "pi"},    {"Command9", 2, "e"},
        {"Command9", 3, "g"},     {"Command9", 4, "h"},     {"Command3", 0, "C"},
        {"Command4", 0, "AC"},    {"Command11", 0, "Back"}, {"Command14", 0, "±"},
        {"Command13", 0, "退出"}, {"Command12", 0, "AND"},  {"Command12", 1, "OR"},
        {"Command12", 2, "NOT"},
    };
    return keys;
}

// Command11, Command13 and Command14 go by their bare name; others carry the index, as in
// "Command1(3)".
std::string CalculatorKeyName(const CalculatorKey& key) {
    const std::string_view a = key.array;
    if (a == "Command11" || a == "Command13" || a == "Command14") return key.array;
    return std::string(key.array) + "(" + std::to_string(key.index) + ")";
}

Calculator::Calculator(CalculatorClipboard& clipboard, papers::RandomSource& random)
    : clipboard_(clipboard), random_(random) {}

void Calculator::Reset() {
    memory_ = 0;
    pending_ = 0;
    // With pending_ at 0, a waiting Add makes the first operator simply take over the entry: 7 +
    // computes 0 + 7.
    op_ = Add;
    opJustPressed_ = entryStarted_ = false;
    stack_.fill(0);
    stackCount_ = stackView_ = 0;
    clipboard_.Clear();
}

void Calculator::Form_Load() {
    Reset();
}

double Calculator::EntryValue() const {
    return common::NumericValue(state_.Text1);
}

// Text1 keeps the entry as typed, while Label2 gets a leading zero for a fraction: " .5" is shown
// as "0.5". While the value is still zero, Label2 repeats Text1.
void Calculator::SetEntry(std::string text) {
    state_.Text1 = std::move(text);
    const std::string trimmed = Trimmed(state_.Text1);
    const double v = EntryValue();
    state_.Label2 =
        (v != 0 && !trimmed.empty() && trimmed.front() == '.') ? "0" + trimmed : state_.Text1;
}

void Calculator::SetResult(double value) {
    SetEntry(CalculatorNumberText(value));
}

void Calculator::Command1_Click(int index) {
    if (index < 0 || index > 11) return;
    // A digit after "=" starts a new calculation, so the old result must not stay in pending_.
    if (op_ == Equals) {
        pending_ = 0;
        SetEntry(" ");
        op_ = Add;
    }
    opJustPressed_ = false;
    // The first digit after an operator replaces the result on display; later ones are appended.
    if (!entryStarted_) SetEntry(" ");
    entryStarted_ = true;
    std::string entry = state_.Text1;
    const std::string key = index <= 9 ? std::to_string(index) : index == 10 ? "." : "00";
    // The leading blank counts toward the limit, and a key that does not fit is ignored whole.
    if (entry.size() + key.size() > kMaxEntryLength) return;
    if (key == ".") {
        // One decimal point per number, however the entry came about.
        if (entry.find('.') != std::string::npos) return;
    } else if (entry == " 0") {
        // Drops the lone zero left by C or AC, so that 5 gives " 5" and not " 05".
        entry = " ";
    }
    SetEntry(entry + key);
}

// Computes pending_ op_ x. On a refused operation it returns false and leaves result untouched.
bool Calculator::Apply(double x, double& result) const {
    const double v = pending_;
    std::optional<double> r;
    switch (op_) {
        case Add:
            r = v + x;
            break;
        case Sub:
            r = v - x;
            break;
        case Mul:
            r = v * x;
            break;
        case Div:
            if (x != 0) r = v / x;
            break;
        case Mod: {
            const auto a = Rounded32(v);
            const auto b = Rounded32(x);
            // The smallest 32-bit integer % -1 overflows and is undefined in C++, so it is refused
            // along with a zero divisor. Operands are rounded first: 7.5 and 3 give 8 % 3 = 2.
            if (a && b && *b != 0 &&
                !(*a == std::numeric_limits<std::int32_t>::min() && *b == -1)) {
                r = static_cast<double>(*a % *b);
            }
            break;
        }
        case Npr:
        case Ncr: {
            const double n = std::trunc(v);
            const double k = std::trunc(x);
            // Both helpers rely on 0 <= k <= n; fractions were dropped above, so 5.9 counts as 5.
            if (Finite(n) && Finite(k) && n >= k && n > 0 && k >= 0) {
                r = op_ == Npr ? Permutations(n, k) : Combinations(n, k);
            }
            break;
        }
        case Power:
            // A blank entry or a zero base is refused, and the exponent loses its fraction: 2 with
            // 2.9 gives 4.
            if (!Trimmed(state_.Text1).empty() && v != 0) r = std::pow(v, std::trunc(x));
            break;
        case Equals:
            r = v;
            break;
    }
    if (!r || !Finite(*r)) return false;
    result = *r;
    return true;
}

void Calculator::Command2_Click(int index) {
    if (index < 0 || index > 8) return;
    // The cast ties the numbering of Op to the Command2 indexes, so the two must change together.
    const Op k = static_cast<Op>(index);
    // A second operator in a row only replaces the first, so 5 + * 3 = gives 15. "=" still
    // computes with the value shown: 5 + = gives 10.
    if (!(opJustPressed_ && k != Equals)) {
        double result = pending_;
        // When Apply refuses, pending_ stays and is shown again: 6 / 0 = shows 6.
        if (Apply(EntryValue(), result)) pending_ = result;
        SetResult(pending_);
        entryStarted_ = false;
    }
    opJustPressed_ = true;
    op_ = k;
}

// Works on the entry alone and leaves pending_ and op_ as they are, so it can be used on the
// second operand: 2 + 9 Sq[x] = gives 5. An index without a case, or an undefined result, changes
// nothing.
void Calculator::Command6_Click(int index) {
    const double x = EntryValue();
    std::optional<double> r;
    switch (index) {
        case 0:
            if (x != 0) r = 1 / x;
            break;
        case 1:
            r = x * x;
            break;
        case 2:
            if (x >= 0) r = std::sqrt(x);
            break;
        case 4:
            // The entry is rounded to a whole number first, so 3.5 gives 4! = 24; negative numbers
            // and those above 170 leave the entry unchanged.
            if (const auto a = Rounded32(x)) r = Factorial(*a);
            break;
        case 8:
            r = x * x * x;
            break;
        default:
            break;
    }
    if (r && Finite(*r)) SetResult(*r);
}

// Angles are in degrees: sin of 30 gives about 0.5, and atan of 1 about 45.
void Calculator::Command5_Click(int index) {
    const double x = EntryValue();
    std::optional<double> r;
    switch (index) {
        case 0:
            r = std::sin(kDegree * x);
            break;
        case 1:
            r = std::cos(kDegree * x);
            break;
        case 2:
            r = std::sin(kDegree * x) / std::cos(kDegree * x);
            break;
        case 5:
            r = std::atan(x) / kDegree;
            break;
        default:
            break;  // "asin" and "acos" do nothing
    }
    if (r && Finite(*r)) SetResult(*r);
}

// Logarithms need x > 0. The limit of 700 keeps exp finite, since a double overflows a little
// above 709.
void Calculator::Command10_Click(int index) {
    const double x = EntryValue();
    std::optional<double> r;
    if (index == 0 && x > 0) r = std::log(x);
    if (index == 1 && x > 0) r = std::log(x) / std::log(10.0);
    if (index == 2 && x < 700) r = std::exp(x);
    if (r && Finite(*r)) SetResult(*r);
}

void Calculator::Command7_Click(int index) {
    const double x = EntryValue();
    // Works on a copy, so a result that overflows never reaches memory_; dividing by zero leaves
    // it unchanged too.
    double m = memory_;
    switch (index) {
        case 0:
            m += x;
            break;
        case 1:
            m -= x;
            break;
        case 2:
            m *= x;
            break;
        case 3:
            if (x != 0) m /= x;
            break;
        case 4:
            // The memory goes into the entry only: a pending operation keeps its value.
            SetResult(memory_);
            return;
        case 5:
            m = 0;
            break;
        default:
            return;
    }
    if (Finite(m)) memory_ = m;
}

void Calculator::Command8_Click(int index) {
    switch (index) {
        case 0:
            // A push onto a full stack is ignored.
            if (stackCount_ < kStackSize) stack_[stackCount_++] = EntryValue();
            break;
        case 1:
            // Steps round the stored values: with three of them, view 2 goes back to 0.
            stackView_ = stackCount_ == 0 ? 0 : (stackView_ + 1) % stackCount_;
            state_.Label1 = CalculatorNumberText(stack_[stackView_]);
            break;
        case 2:
            if (stackCount_ == 0) return;
            // The last value fills the gap, so deleting does not keep the order: removing the
            // first of 1, 2, 3 leaves 3, 2.
            stack_[stackView_] = stack_[stackCount_ - 1];
            state_.Label1 = CalculatorNumberText(stack_[stackView_]);
            --stackCount_;
            if (stackView_ >= stackCount_) stackView_ = 0;
            break;
        case 3:
            SetEntry(state_.Label1);
            break;
        default:
            break;
    }
}

void Calculator::Command9_Click(int index) {
    // Kept as text, so the entry shows these digits exactly as written.
    static const char* const kConstants[] = {"3.141592654", "2.718281828", "9.86", "6.625"};
    if (index == 0) {
        // A float holds 24 significant bits, so a whole number below 1 << 24 converts exactly and
        // the quotient stays below 1.
        const float r = static_cast<float>(random_.Below(1 << 24)) / static_cast<float>(1 << 24);
        SetEntry(CalculatorNumberText(r, 7));
    } else if (index >= 1 && index <= 4) {
        SetEntry(kConstants[index - 1]);
    } else {
        return;
    }
    // The value counts as a typed operand: after 2 * pi, a following + multiplies first instead of
    // just replacing the operator.
    opJustPressed_ = false;
    entryStarted_ = true;
}

// Clears the entry only; the waiting operation survives, so 8 + 5 C 3 = gives 11.
void Calculator::Command3_Click() {
    SetEntry(" 0");
}

void Calculator::Command4_Click() {
    Reset();
    // Reset leaves Text1 alone, so the entry is cleared separately.
    SetEntry(" 0");
}

void Calculator::Command11_Click() {
    // pop_back on an empty string is undefined.
    if (state_.Text1.empty()) return;
    std::string entry = state_.Text1;
    entry.pop_back();
    SetEntry(entry);
}

void Calculator::Command14_Click() {
    const double x = EntryValue();
    // Zero is handled apart because -x would give a negative zero.
    SetResult(x == 0 ? 0 : -x);
}

void Calculator::Command13_Click() {
    state_.closed = true;
}

// Whole names are compared, so "Command1" does not also match "Command10", and at most one handler
// runs for a key.
void Calculator::Press(const CalculatorKey& key) {
    const std::string_view a = key.array;
    if (a == "Command1") Command1_Click(key.index);
    if (a == "Command2") Command2_Click(key.index);
    if (a == "Command6") Command6_Click(key.index);
    if (a == "Command5") Command5_Click(key.index);
    if (a == "Command10") Command10_Click(key.index);
    if (a == "Command7") Command7_Click(key.index);
    if (a == "Command8") Command8_Click(key.index);
    if (a == "Command9") Command9_Click(key.index);
    if (a == "Command3") Command3_Click();
    if (a == "Command4") Command4_Click();
    if (a == "Command11") Command11_Click();
    if (a == "Command14") Command14_Click();
    if (a == "Command13") Command13_Click();
    if (a == "Command12") Command12_Click(key.index);
}

}  // namespace tavlen::shell
