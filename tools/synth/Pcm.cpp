/*
 * Converts a finished mix to 16-bit samples at a chosen peak, and derives the repeatable seeds
 * that noise and jitter start from.
 */
#include "tools/synth/Pcm.h"

#include <algorithm>
#include <cmath>

namespace ropeshot::synth {

std::vector<int16_t> ToPcm16(const std::vector<double>& samples, double peakDb) {
    double peak = 0;
    for (double s : samples) peak = std::max(peak, std::abs(s));
    std::vector<int16_t> out(samples.size(), 0);
    // An empty or all-zero buffer would divide by a zero peak below.
    if (peak <= 0) return out;
    // At a peakDb of -6 the loudest sample comes out at about 16422.
    const double scale = std::pow(10.0, peakDb / 20.0) * 32767.0 / peak;
    for (size_t i = 0; i < samples.size(); ++i) {
        out[i] = static_cast<int16_t>(std::clamp(std::lround(samples[i] * scale), -32767L, 32767L));
    }
    return out;
}

uint32_t SeedOf(std::string_view name) {
    uint32_t h = 2166136261u;  // FNV-1a
    for (char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h ? h : 1u;
}

uint32_t MixSeed(uint32_t seed, uint32_t value) {
    uint32_t h = seed ^ (value + 0x9e3779b9u + (seed << 6) + (seed >> 2));
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    return h ? h : 1u;
}

}  // namespace ropeshot::synth
