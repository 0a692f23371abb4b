#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace ropeshot::synth {

// Scales `samples` so the loudest reaches `peakDb` (dB below full scale) and rounds them to 16 bits.
// Silence stays silence.
std::vector<int16_t> ToPcm16(const std::vector<double>& samples, double peakDb);

// A seed for noise and jitter from a name, so editing one sound never changes another's noise.
uint32_t SeedOf(std::string_view name);
uint32_t MixSeed(uint32_t seed, uint32_t value);

}  // namespace ropeshot::synth
