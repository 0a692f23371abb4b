#pragma once

#include "tools/synth/SynthDescription.h"

namespace ropeshot::synth {

// A state-variable filter in its trapezoidal form (after Zavalishin and Simper): stable while the cutoff
// sweeps every sample, which the designs here do all the time. The band-pass passes its centre at 0 dB
// whatever q, so q narrows the band without making it louder.
class SvfFilter {
public:
    explicit SvfFilter(FilterType type) : type_(type) {}
    double Process(double in, double cutoffHz, double q, double sampleRate);

private:
    FilterType type_;
    double ic1_ = 0;
    double ic2_ = 0;
};

}  // namespace ropeshot::synth
