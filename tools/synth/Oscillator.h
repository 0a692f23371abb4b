#pragma once

#include <cstdint>

#include "tools/synth/SynthDescription.h"

namespace ropeshot::synth {

// One waveform at a frequency that may change every sample. Square and saw are band-limited (polyBLEP),
// so high notes do not alias into harsh whistles; noise comes from its own seeded generator, so a sound
// renders the same on every machine.
class Oscillator {
public:
    Oscillator(Wave wave, uint32_t seed);
    // The next sample, in -1..1.
    double Next(double hz, double sampleRate, double duty);

private:
    double Noise();

    Wave wave_;
    double phase_ = 0;
    uint32_t state_;
    double held_ = 0;
};

}  // namespace ropeshot::synth
