#pragma once
// A random source that hands out scripted permutations and numbers, for tests.
#include <deque>
#include <numeric>
#include <vector>

#include "papers/random_source.h"

namespace tavlen::testing {

class ScriptedRandomSource : public papers::RandomSource {
  public:
    // Permutations handed out in order; once used up, the identity order 1..n.
    std::deque<std::vector<int>> permutations;
    // Numbers handed out in order (each taken modulo the bound); once used up, 0.
    std::deque<int> numbers;
    int permutationCalls = 0;

    std::vector<int> Permutation(int n) override {
        ++permutationCalls;
        if (!permutations.empty()) {
            auto p = permutations.front();
            permutations.pop_front();
            return p;
        }
        std::vector<int> order(static_cast<size_t>(n < 1 ? 0 : n));
        std::iota(order.begin(), order.end(), 1);
        return order;
    }
    int Below(int bound) override {
        if (bound < 1 || numbers.empty()) return 0;
        const int v = numbers.front();
        numbers.pop_front();
        return ((v % bound) + bound) % bound;
    }
};

}  // namespace tavlen::testing
