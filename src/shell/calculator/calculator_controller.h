#pragma once
// frmjsq without Qt: a calculator that applies binary operations left to right through a
// pending operator, with unary functions, trigonometry in degrees, logarithms, a memory, a value
// stack and constants. Every result is checked: a division by zero, an overflow or a value out of
// range leaves the state as it was, and the entry has a length limit.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "papers/random_source.h"

namespace tavlen::shell {

// The system clipboard, which the calculator empties at opening and on "AC".
class CalculatorClipboard {
  public:
    virtual ~CalculatorClipboard() = default;
    virtual void Clear() = 0;
};

// What the window shows.
struct CalculatorState {
    std::string Label2 = "0.";  // the display
    std::string Text1;          // the entry (hidden)
    std::string Label1;         // the stack value on view
    bool closed = false;
};

// One button: its control array, index and caption. The view lays its buttons out from this
// table and names each "<array>_<index>".
struct CalculatorKey {
    const char* array;
    int index;
    const char* caption;
};
const std::vector<CalculatorKey>& CalculatorKeys();
// The key's control name: "Command1(0)" for a key of an array, "Command11" for a single button.
std::string CalculatorKeyName(const CalculatorKey& key);

class Calculator {
  public:
    static constexpr std::size_t kMaxEntryLength = 32;
    static constexpr int kStackSize = 26;

    Calculator(CalculatorClipboard& clipboard, papers::RandomSource& random);

    void Form_Load();
    void Command1_Click(int index);   // "0".."9", ".", "00"
    void Command2_Click(int index);   // binary operators
    void Command6_Click(int index);   // unary functions
    void Command5_Click(int index);   // trigonometry
    void Command10_Click(int index);  // logarithms
    void Command7_Click(int index);   // memory
    void Command8_Click(int index);   // value stack
    void Command9_Click(int index);   // constants
    void Command3_Click();            // "C"
    void Command4_Click();            // "AC"
    void Command11_Click();           // "Back"
    void Command14_Click();           // change sign
    void Command13_Click();           // "退出"
    void Command12_Click(int) {}      // "AND", "OR", "NOT": no action

    // Presses the key of the table.
    void Press(const CalculatorKey& key);

    const CalculatorState& state() const { return state_; }

  private:
    enum Op { Add, Sub, Div, Mul, Equals, Ncr, Mod, Npr, Power };

    double EntryValue() const;
    void SetEntry(std::string text);
    void SetResult(double value);
    bool Apply(double x, double& result) const;
    void Reset();

    CalculatorClipboard& clipboard_;
    papers::RandomSource& random_;
    CalculatorState state_;
    double pending_ = 0;
    Op op_ = Add;
    bool opJustPressed_ = false;
    bool entryStarted_ = false;
    double memory_ = 0;
    std::array<double, kStackSize> stack_{};
    int stackCount_ = 0;
    int stackView_ = 0;
};

}  // namespace tavlen::shell
