// The calculator driven by any sequence of its keys (one input byte a key).
#include "fuzz_input.h"
#include "shell/calculator/calculator_controller.h"

namespace {
class NoClipboard : public tavlen::shell::CalculatorClipboard {
  public:
    void Clear() override {}
};
class FixedRandom : public tavlen::papers::RandomSource {
  public:
    // Gives 1 to n in order, so n = 3 yields 1, 2, 3, and zero or less yields an empty list.
    std::vector<int> Permutation(int n) override {
        std::vector<int> p;
        for (int i = 1; i <= n; ++i) p.push_back(i);
        return p;
    }
    // Fixed at the middle, 7 giving 3, so the same input bytes replay the same run.
    int Below(int bound) override { return bound > 1 ? bound / 2 : 0; }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tavlen::shell;
    NoClipboard clipboard;
    FixedRandom random;
    Calculator calculator(clipboard, random);
    calculator.Form_Load();
    const auto& keys = CalculatorKeys();
    // The remainder keeps every byte value inside the key table.
    for (size_t i = 0; i < size; ++i) calculator.Press(keys[data[i] % keys.size()]);
    return 0;
}
