#pragma once

#include <cstddef>
#include <vector>

namespace ropeshot::synth {

// Where rendered samples are summed: a buffer that grows to take a sound's tail, or a loop of fixed
// length whose tails wrap round to its start, so the music loops without a seam.
class MixBuffer {
public:
    MixBuffer(double sampleRate, size_t loopLength = 0) : sampleRate_(sampleRate), samples_(loopLength),
                                                          wraps_(loopLength > 0) {}

    void Add(size_t index, double value) {
        if (wraps_) {
            samples_[index % samples_.size()] += value;
            return;
        }
        if (index >= samples_.size()) samples_.resize(index + 1, 0.0);
        samples_[index] += value;
    }
    double SampleRate() const { return sampleRate_; }
    std::vector<double>& Samples() { return samples_; }
    const std::vector<double>& Samples() const { return samples_; }

private:
    double sampleRate_;
    std::vector<double> samples_;
    bool wraps_;
};

}  // namespace ropeshot::synth
