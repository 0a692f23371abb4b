/*
 * Renders sounds and music loops to mono 16-bit data and compares two such results. A sound mixes
 * its layers into a growing buffer, loses its DC offset and quiet tail, and is scaled to its peak.
 * Music renders each note into a buffer of its own, adds that to a wrapping dry mix and, for
 * tracks with echo, to a send, then runs the echo over the send before scaling. Seeds mix the
 * design's name with positions in it, so noise repeats from render to render.
 */
#include "tools/synth/Synthesizer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include <fmt/format.h>

#include "tools/synth/LayerRenderer.h"
#include "tools/synth/MixBuffer.h"
#include "tools/synth/Pcm.h"

namespace ropeshot::synth {
namespace {

// Below 20 Hz only moves the speaker cone.
constexpr double kDcCutoffHz = 20.0;
constexpr double kEndFadeSeconds = 0.005;
// A tail quieter than this, relative to the peak, is cut off.
constexpr double kSilence = 1e-4;

// One-pole high-pass: each output is the change in the input plus r times the previous output, so
// a constant input dies away. At 44100 Hz r is about 0.99715.
void RemoveDc(std::vector<double>& s, double sampleRate) {
    const double r = 1.0 - 2.0 * std::numbers::pi * kDcCutoffHz / sampleRate;
    double x1 = 0, y1 = 0;
    for (double& v : s) {
        const double y = v - x1 + r * y1;
        x1 = v;
        y1 = y;
        v = y;
    }
}

void TrimAndFade(std::vector<double>& s, double sampleRate) {
    double peak = 0;
    for (double v : s) peak = std::max(peak, std::abs(v));
    // In a silent buffer the threshold is 0 and zeros still count as quiet, so everything is
    // removed and the result is empty.
    size_t end = s.size();
    while (end > 0 && std::abs(s[end - 1]) <= peak * kSilence) --end;
    s.resize(end);
    const auto fade = std::min(s.size(), static_cast<size_t>(kEndFadeSeconds * sampleRate));
    // Counts back from the last sample, which becomes exactly 0; at 44100 Hz the fade covers 220
    // samples.
    for (size_t i = 0; i < fade; ++i) s[s.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(fade);
}

engine::WavFile::Data Mono(std::vector<int16_t> samples, int sampleRate) {
    engine::WavFile::Data data;
    data.info = {sampleRate, 1, samples.size()};
    data.samples = std::move(samples);
    return data;
}

}  // namespace

engine::WavFile::Data Synthesizer::RenderSound(const SoundDesign& sound, int sampleRate) {
    MixBuffer mix(sampleRate);
    const uint32_t seed = SeedOf(sound.name);
    for (size_t i = 0; i < sound.layers.size(); ++i) {
        RenderLayer(sound.layers[i], NoteContext{}, MixSeed(seed, static_cast<uint32_t>(i)), mix, 0);
    }
    std::vector<double>& s = mix.Samples();
    // The offset goes first, because one left in the tail would stop the trim from finding the
    // end. Scaling comes last, so it measures the peak that remains.
    RemoveDc(s, sampleRate);
    TrimAndFade(s, sampleRate);
    return Mono(ToPcm16(s, sound.peakDb), sampleRate);
}

engine::WavFile::Data Synthesizer::RenderMusic(const MusicDesign& music) {
    const double sr = music.sampleRate;
    const double stepSeconds = 60.0 / music.bpm / music.stepsPerBeat;
    const int loopSteps = music.bars * music.beatsPerBar * music.stepsPerBeat;
    // With the design's defaults a step lasts 0.125 s and the loop has 128 steps, which is 16 s or
    // 352800 samples.
    const auto loopLength = static_cast<size_t>(std::lround(loopSteps * stepSeconds * sr));
    MixBuffer dry(sr, loopLength);
    MixBuffer send(sr, loopLength);
    const uint32_t seed = SeedOf(music.name);
    for (size_t t = 0; t < music.tracks.size(); ++t) {
        const TrackDesign& track = music.tracks[t];
        const InstrumentDesign& instrument = music.instruments.at(track.instrument);
        const double gain = DbToGain(track.gainDb);
        const double echo = DbToGain(track.echoDb);
        // patternSteps must be above 0 for this loop to advance.
        for (int base = 0; base < loopSteps; base += track.patternSteps) {
            for (const NoteEvent& event : track.notes) {
                const int step = base + event.step;
                // Relies on notes being in step order: the first one past the loop's end stops the
                // pass, so a pattern that does not divide the loop is cut short.
                if (step >= loopSteps) break;
                // An event without pitches still needs one pass; the 0 is read only by layers that
                // follow the note.
                const std::vector<double> pitches = event.hz.empty() ? std::vector<double>{0.0} : event.hz;
                MixBuffer note(sr);
                for (size_t p = 0; p < pitches.size(); ++p) {
                    const NoteContext context{pitches[p], event.steps * stepSeconds, event.velocity};
                    for (size_t l = 0; l < instrument.layers.size(); ++l) {
                        // Seeding by the step in the loop, not in the pattern, gives each
                        // recurrence of a pattern its own noise. p * 31 + l stays distinct for up
                        // to 31 layers.
                        const uint32_t s = MixSeed(MixSeed(MixSeed(seed, static_cast<uint32_t>(t)),
                                                           static_cast<uint32_t>(step)),
                                                   static_cast<uint32_t>(p * 31 + l));
                        RenderLayer(instrument.layers[l], context, s, note, 0);
                    }
                }
                // Rounded from the step's absolute time, so rounding errors do not add up along
                // the loop.
                const auto start = static_cast<size_t>(std::lround(step * stepSeconds * sr));
                for (size_t i = 0; i < note.Samples().size(); ++i) {
                    dry.Add(start + i, note.Samples()[i] * gain);
                    if (track.echoDb > -120) send.Add(start + i, note.Samples()[i] * gain * echo);
                }
            }
        }
    }
    // The echo runs over the loop twice and the second pass is kept: its start then already carries the
    // echoes of the loop's end, as it will when the loop repeats.
    std::vector<double> out = dry.Samples();
    // At least one sample, or the modulo below would divide by zero. The default 0.75 beats at 120
    // bpm is 0.375 s, 8269 samples at 22050 Hz.
    const auto delay = std::max<size_t>(1, static_cast<size_t>(std::lround(music.echoBeats * 60.0 / music.bpm * sr)));
    std::vector<double> line(delay, 0.0);
    const double damp = 1.0 - std::exp(-2.0 * std::numbers::pi * music.echoDampHz / sr);
    double low = 0;
    size_t at = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < loopLength; ++i) {
            low += damp * (line[at] - low);
            // The slot is read before it is overwritten, so it holds what went in `delay` samples
            // ago. The first echo is free of echoFeedback; each later one is multiplied by it
            // again and loses more treble.
            line[at] = send.Samples()[i] + low * music.echoFeedback;
            at = (at + 1) % delay;
            if (pass == 1) out[i] += low;
        }
    }
    return Mono(ToPcm16(out, music.peakDb), music.sampleRate);
}

std::vector<Rendered> Synthesizer::RenderAll(const SynthDescription& description) {
    std::vector<Rendered> files;
    for (const SoundDesign& sound : description.sounds) files.push_back({sound.name, RenderSound(sound, description.sampleRate)});
    for (const MusicDesign& music : description.music) files.push_back({music.name, RenderMusic(music)});
    return files;
}

std::optional<std::string> Synthesizer::Compare(const engine::WavFile::Data& expected,
                                                const engine::WavFile::Data& file) {
    if (expected.info.sampleRate != file.info.sampleRate || expected.info.channels != file.info.channels) {
        return fmt::format("{} Hz, {} channel(s) where the description gives {} Hz, {}", file.info.sampleRate,
                           file.info.channels, expected.info.sampleRate, expected.info.channels);
    }
    // Equal lengths are what let the loop below index both by i.
    if (expected.samples.size() != file.samples.size()) {
        return fmt::format("{} samples where the description gives {}", file.samples.size(), expected.samples.size());
    }
    for (size_t i = 0; i < expected.samples.size(); ++i) {
        if (std::abs(expected.samples[i] - file.samples[i]) > kTolerance) {
            return fmt::format("sample {} is {} where the description gives {}", i, file.samples[i],
                               expected.samples[i]);
        }
    }
    return std::nullopt;
}

}  // namespace ropeshot::synth
