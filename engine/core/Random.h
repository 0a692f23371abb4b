#pragma once

#include <cstdint>

namespace engine {

// A seedable pseudo-random source whose draws are the same on every platform and standard library
// (xoshiro128** with SplitMix seeding; integer ranges without modulo bias).
class Random {
public:
    explicit Random(uint64_t seed = 0x5eed) { Seed(seed); }
    void Seed(uint64_t seed);

    uint32_t NextU32();
    // An integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    // A float in [0, 1].
    float Value();
    // "A new pseudo-random generator": seeded from this source, so a seeded run repeats exactly.
    Random NewGenerator();

private:
    uint32_t s_[4]{};
};

}  // namespace engine
