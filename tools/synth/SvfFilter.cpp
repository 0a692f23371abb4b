/*
 * Filters one sample per call and keeps its memory in two states that the next call reads, so an
 * instance serves a single signal, fed in order.
 */
#include "tools/synth/SvfFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ropeshot::synth {

double SvfFilter::Process(double in, double cutoffHz, double q, double sampleRate) {
    if (type_ == FilterType::None) return in;
    // The tangent below grows without bound towards half the sample rate, so the cutoff stops
    // short of it, at 19845 Hz for 44100.
    const double fc = std::clamp(cutoffHz, 10.0, 0.45 * sampleRate);
    const double g = std::tan(std::numbers::pi * fc / sampleRate);
    const double k = 1.0 / std::max(q, 0.1);
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = in - ic2_;
    const double v1 = a1 * ic1_ + a2 * v3;
    const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    switch (type_) {
        case FilterType::Lowpass: return v2;
        case FilterType::Highpass: return in - k * v1 - v2;
        case FilterType::Bandpass: return k * v1;  // 0 dB at the centre, whatever q
        case FilterType::None: break;
    }
    return in;
}

}  // namespace ropeshot::synth
