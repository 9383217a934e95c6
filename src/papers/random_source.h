#pragma once
// The one source of randomness of a run: seeded once, passed by reference to whatever draws.
#include <cstdint>
#include <random>
#include <vector>

namespace tavlen::papers {

class RandomSource {
  public:
    virtual ~RandomSource() = default;
    // A uniformly random order of the numbers 1..n (empty for n < 1).
    virtual std::vector<int> Permutation(int n) = 0;
    // A uniformly random whole number in [0, bound); 0 when bound < 1.
    virtual int Below(int bound) = 0;
};

// The generator of a run, seeded once at construction.
class SeededRandomSource : public RandomSource {
  public:
    SeededRandomSource() : gen_(std::random_device{}()) {}
    explicit SeededRandomSource(std::uint64_t seed) : gen_(seed) {}
    std::vector<int> Permutation(int n) override;
    int Below(int bound) override;

  private:
    std::mt19937_64 gen_;
};

}  // namespace tavlen::papers
