#pragma once
// The game's one seeded random generator (--seed fixes it).
#include <cstdint>
#include <random>

namespace eng {

class Random {
  public:
    explicit Random(std::uint64_t seed = 1) : gen_(seed) {}
    void seed(std::uint64_t s) { gen_.seed(s); }
    // Whole number in [lo, hi], both ends included.
    int between(int lo, int hi) {
        if (hi < lo) return lo;
        return std::uniform_int_distribution<int>(lo, hi)(gen_);
    }
    double unit() { return std::uniform_real_distribution<double>(0.0, 1.0)(gen_); } // [0,1)
    std::mt19937_64& engine() { return gen_; }

  private:
    std::mt19937_64 gen_;
};

} // namespace eng
