/*
 * Produces one waveform sample per call from a phase in 0..1, which Next advances by frequency
 * over sample rate. PolyBlep smooths the jumps of saw and square, and Noise steps the seeded
 * generator. Calls must follow sample order, since the phase, generator state and held value carry
 * over.
 */
#include "tools/synth/Oscillator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ropeshot::synth {
namespace {

// The correction that rounds off a step of the waveform within one sample of phase 0.
double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

// Xorshift never leaves a zero state, so a zero seed is replaced.
Oscillator::Oscillator(Wave wave, uint32_t seed) : wave_(wave), state_(seed ? seed : 0x9e3779b9u) {}

double Oscillator::Noise() {
    // xorshift32: the same sequence on every platform.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483647.5 - 1.0;
}

double Oscillator::Next(double hz, double sampleRate, double duty) {
    // At most half a cycle per sample, so the single subtraction below is enough to wrap the
    // phase.
    const double dt = std::clamp(hz / sampleRate, 0.0, 0.5);
    const double t = phase_;
    double v = 0;
    switch (wave_) {
        case Wave::Sine: v = std::sin(2.0 * std::numbers::pi * t); break;
        case Wave::Triangle: v = 1.0 - 4.0 * std::abs(t - 0.5); break;
        case Wave::Saw: v = 2.0 * t - 1.0 - PolyBlep(t, dt); break;
        case Wave::Square: {
            const double d = std::clamp(duty, 0.05, 0.95);
            // The second correction belongs to the fall at phase d, shifted so that it lands on
            // phase 0.
            v = (t < d ? 1.0 : -1.0) + PolyBlep(t, dt) - PolyBlep(std::fmod(t + 1.0 - d, 1.0), dt);
            break;
        }
        case Wave::Noise:
            if (hz <= 0) return Noise();
            v = held_;
            break;
    }
    phase_ += dt;
    if (phase_ >= 1.0) {
        phase_ -= 1.0;
        if (wave_ == Wave::Noise) held_ = Noise();
    }
    return v;
}

}  // namespace ropeshot::synth
