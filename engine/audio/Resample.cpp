/*
 * Steps through the input `rate` frames at a time and blends the two frames around each position,
 * channel by channel; a NaN rate fails the same test as zero or a negative one and gives an empty
 * result.
 */
#include "engine/audio/Resample.h"

#include <cmath>

namespace engine {

std::vector<int16_t> Resample(const int16_t* samples, size_t frames, int channels, float rate) {
    std::vector<int16_t> out;
    if (frames == 0 || channels <= 0 || !(rate > 0)) return out;
    const auto ch = static_cast<size_t>(channels);
    const double step = static_cast<double>(rate);
    // The last position may reach but not pass the last input frame: 5 frames at rate 2 give
    // floor(4 / 2) + 1 = 3, read at 0, 2 and 4.
    const auto outFrames = static_cast<size_t>(std::floor(static_cast<double>(frames - 1) / step)) + 1;
    out.resize(outFrames * ch);
    for (size_t i = 0; i < outFrames; ++i) {
        const double at = static_cast<double>(i) * step;
        const auto left = static_cast<size_t>(at);
        const size_t right = left + 1 < frames ? left + 1 : left;
        const double t = at - static_cast<double>(left);
        for (size_t c = 0; c < ch; ++c) {
            const double a = samples[left * ch + c];
            const double b = samples[right * ch + c];
            out[i * ch + c] = static_cast<int16_t>(std::lround(a + (b - a) * t));
        }
    }
    return out;
}

}  // namespace engine
