/*
 * Draws permutations and bounded numbers from one shared generator, so for a given seed the order
 * of calls decides the results.
 */
#include "papers/random_source.h"

#include <algorithm>
#include <numeric>

namespace tavlen::papers {

std::vector<int> SeededRandomSource::Permutation(int n) {
    // A negative n cast straight to size_t would ask for a huge vector.
    std::vector<int> order(static_cast<size_t>(n < 1 ? 0 : n));
    std::iota(order.begin(), order.end(), 1);
    std::shuffle(order.begin(), order.end(), gen_);
    return order;
}

int SeededRandomSource::Below(int bound) {
    if (bound < 1) return 0;
    return std::uniform_int_distribution<int>(0, bound - 1)(gen_);
}

}  // namespace tavlen::papers
