#pragma once

namespace ropeshot::synth {

// Loudness over time: a linear rise over `attack`, full for `hold`, then a fall to silence over `decay`
// shaped by `curve` (1: straight; 2 and more: a quick drop with a soft tail, as struck things sound).
class Envelope {
public:
    Envelope(double attack, double hold, double decay, double curve);
    double At(double seconds) const;
    double Length() const { return attack_ + hold_ + decay_; }

private:
    double attack_;
    double hold_;
    double decay_;
    double curve_;
};

}  // namespace ropeshot::synth
