/*
 * Evaluates a layer's loudness curve at any time, after the constructor has raised each parameter
 * to a floor so that At never divides by zero.
 */
#include "tools/synth/Envelope.h"

#include <algorithm>
#include <cmath>

namespace ropeshot::synth {

// A rise shorter than this clicks.
constexpr double kMinAttack = 0.0005;
constexpr double kMinDecay = 0.002;

Envelope::Envelope(double attack, double hold, double decay, double curve)
    : attack_(std::max(attack, kMinAttack)),
      hold_(std::max(hold, 0.0)),
      decay_(std::max(decay, kMinDecay)),
      curve_(std::max(curve, 0.1)) {}

double Envelope::At(double t) const {
    if (t < 0) return 0;
    if (t < attack_) return t / attack_;
    t -= attack_;
    if (t < hold_) return 1;
    t -= hold_;
    if (t >= decay_) return 0;
    // With curve 2, halfway through the decay gives 0.25.
    return std::pow(1.0 - t / decay_, curve_);
}

}  // namespace ropeshot::synth
