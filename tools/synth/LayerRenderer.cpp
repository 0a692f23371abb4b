/*
 * Turns one layer design into samples: for each repeat an oscillator feeds a filter, then optional
 * soft clipping, then the envelope and gain, and the result is added to the mix buffer.
 * LayerSeconds works out the span of the same layer without rendering it. Both take their envelope
 * from EnvelopeOf, so a note's length affects them alike.
 */
#include "tools/synth/LayerRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/synth/Envelope.h"
#include "tools/synth/Oscillator.h"
#include "tools/synth/Pcm.h"
#include "tools/synth/SvfFilter.h"

namespace ropeshot::synth {
namespace {

Envelope EnvelopeOf(const LayerDesign& layer, const NoteContext& note) {
    // The attack counts towards the note's length: a 0.5 s note with a 0.1 s attack holds for 0.4
    // s, and one shorter than its attack gets no hold.
    const double hold = layer.holdsNote ? std::max(note.seconds - layer.attack, 0.0) : layer.hold;
    return Envelope(layer.attack, hold, layer.decay, layer.decayCurve);
}

// Exponential travel from `from` to `to` as u goes from 0 to 1.
double Sweep(double from, double to, double u) {
    // A ratio needs both ends above zero; otherwise the travel is linear.
    if (from <= 0 || to <= 0) return from + (to - from) * u;
    return from * std::pow(to / from, u);
}

// -1..1 from a seed, for the jitter of a repeat.
double Unit(uint32_t seed) { return static_cast<double>(MixSeed(seed, 0x51ed27u)) / 2147483647.5 - 1.0; }

}  // namespace

double LayerSeconds(const LayerDesign& layer, const NoteContext& note) {
    return layer.at + layer.repeat.count * layer.repeat.every + EnvelopeOf(layer, note).Length();
}

void RenderLayer(const LayerDesign& layer, const NoteContext& note, uint32_t seed, MixBuffer& out, size_t start) {
    const double sr = out.SampleRate();
    const Envelope envelope = EnvelopeOf(layer, note);
    const double length = envelope.Length();
    const auto samples = static_cast<size_t>(std::ceil(length * sr)) + 1;
    const double baseGain = DbToGain(layer.gainDb) * note.velocity;
    const double drive = layer.drive > 0 ? layer.drive : 0;
    for (int r = 0; r <= layer.repeat.count; ++r) {
        const auto rs = static_cast<uint32_t>(r);
        const double offset = layer.at + r * layer.repeat.every;
        const double gain = baseGain * DbToGain(r * layer.repeat.decayDb);
        // The first sounding stays on pitch. A jitter of 1 keeps the others within a semitone, a
        // factor of about 0.944 to 1.059.
        const double jitter = r > 0 ? std::pow(2.0, layer.repeat.jitter * Unit(MixSeed(seed, rs)) / 12.0) : 1.0;
        // A fresh oscillator and filter for each repeat, so no phase or filter memory carries over
        // from the one before.
        Oscillator osc(layer.wave, MixSeed(seed, rs * 7919u + 1u));
        SvfFilter filter(layer.filter.type);
        const size_t first = start + static_cast<size_t>(std::lround(offset * sr));
        for (size_t i = 0; i < samples; ++i) {
            const double t = static_cast<double>(i) / sr;
            const double u = std::min(t / length, 1.0);
            double hz = layer.followsNote ? note.hz * layer.ratio
                                          : Sweep(layer.fromHz, layer.toHz, std::pow(u, layer.curve));
            for (const PitchStep& step : layer.steps) {
                if (t >= step.at) hz *= step.ratio;
            }
            if (layer.vibratoSemitones != 0 && layer.vibratoHz > 0) {
                hz *= std::pow(2.0, layer.vibratoSemitones * std::sin(2.0 * std::numbers::pi * layer.vibratoHz * t) /
                                        12.0);
            }
            hz *= jitter;
            double s = osc.Next(hz, sr, layer.duty);
            s = filter.Process(s, Sweep(layer.filter.fromHz, layer.filter.toHz, u), layer.filter.q, sr);
            // Dividing by tanh(drive) keeps an input of 1 at 1, whatever the drive.
            if (drive > 0) s = std::tanh(drive * s) / std::tanh(drive);
            out.Add(first + i, s * envelope.At(t) * gain);
        }
    }
}

}  // namespace ropeshot::synth
