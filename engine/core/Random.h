#pragma once
// Seeded random source of the engine, so that headless runs repeat for a given seed.
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 1) : gen_(seed) {}
    void Seed(uint64_t seed) { gen_.seed(seed); }

    /// Float drawn from [a, b]; either end may come out.
    float Range(float a, float b) {
        if (b < a) std::swap(a, b);
        double u = double(gen_()) / double(std::mt19937_64::max());
        return float(a + (b - a) * u);
    }
    /// Integer drawn from [a, b): b is excluded. Returns a when the range is empty.
    int Range(int a, int b) {
        if (b <= a) return a;
        // In 64 bits: the width of a range such as [INT_MIN, INT_MAX) does not fit in an int.
        return int(int64_t(a) + int64_t(gen_() % uint64_t(int64_t(b) - int64_t(a))));
    }
    /// Float in [0, 1].
    float Value() { return Range(0.0f, 1.0f); }
    uint64_t Next() { return gen_(); }

private:
    std::mt19937_64 gen_;
};

} // namespace engine
