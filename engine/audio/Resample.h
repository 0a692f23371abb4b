#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Plays interleaved 16-bit frames back at `rate` times their speed (2: an octave up, half as long) by
// linear interpolation: enough for the small pitch variations of sound effects, cheap enough per play.
std::vector<int16_t> Resample(const int16_t* samples, size_t frames, int channels, float rate);

}  // namespace engine
