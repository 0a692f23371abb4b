/*
 * Tests the synthesizer from its parts up to whole renders. Oscillator, envelope and filter are
 * held against closed formulas, the reader against small JSON documents with known results or
 * known errors, and the renderer against lengths, peaks and levels worked out by hand. The render
 * tests go through DescriptionReader::Parse as well, so a fault in the reader can show up as a
 * failure in them. Everything is built in memory and no audio file is read.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include <nlohmann/json.hpp>

#include "tools/synth/Envelope.h"
#include "tools/synth/Oscillator.h"
#include "tools/synth/DescriptionReader.h"
#include "tools/synth/SvfFilter.h"
#include "tools/synth/Synthesizer.h"

namespace ropeshot::synth {
namespace {

using ::testing::HasSubstr;
using Json = nlohmann::json;

constexpr double kRate = 44100;

// Root mean square of s from index from to the end, which lets a caller leave out a start that has
// not settled. from must be below s.size(), or the division is by zero.
double Rms(const std::vector<double>& s, size_t from) {
    double sum = 0;
    for (size_t i = from; i < s.size(); ++i) sum += s[i] * s[i];
    return std::sqrt(sum / static_cast<double>(s.size() - from));
}

TEST(OscillatorTest, SineAndTriangleFollowTheirFormulasAndNoiseRepeatsFromItsSeed) {
    Oscillator sine(Wave::Sine, 1), triangle(Wave::Triangle, 1);
    for (int i = 0; i < 300; ++i) {
        // 441 Hz at 44100 is exactly 100 samples a cycle, so the loop covers three cycles. The
        // phase is worked out anew from i, so an error that builds up in the oscillator shows
        // against it. The triangle starts at its trough: phase 0 gives -1, 0.25 gives 0 and 0.5
        // gives 1.
        const double phase = std::fmod(i * 441.0 / kRate, 1.0);
        EXPECT_NEAR(sine.Next(441, kRate, 0.5), std::sin(2 * std::numbers::pi * phase), 1e-9) << i;
        EXPECT_NEAR(triangle.Next(441, kRate, 0.5), 1 - 4 * std::abs(phase - 0.5), 1e-9) << i;
    }
    Oscillator a(Wave::Noise, 7), b(Wave::Noise, 7), c(Wave::Noise, 8);
    double sum = 0, differs = 0;
    // All three generators advance once per turn, so samples of the same index are compared. The
    // comparison with c adds 0 or 1 to differs, and the limit below lets at most 9 of the 10000
    // samples coincide.
    for (int i = 0; i < 10000; ++i) {
        const double x = a.Next(0, kRate, 0.5);
        EXPECT_EQ(x, b.Next(0, kRate, 0.5));
        EXPECT_LE(std::abs(x), 1.0);
        differs += x != c.Next(0, kRate, 0.5);
        sum += x;
    }
    EXPECT_NEAR(sum / 10000, 0.0, 0.05);
    EXPECT_GT(differs, 9990);
}

TEST(OscillatorTest, ASquareWaveHoldsItsDutyCycle) {
    Oscillator square(Wave::Square, 1);
    int high = 0;
    // 100 Hz is 441 samples a cycle, and a quarter of that is 110.25. The edge cannot fall exactly
    // on a sample, hence the tolerance: 110 high samples give 0.2494 and 111 give 0.2517.
    for (int i = 0; i < 44100; ++i) high += square.Next(100, kRate, 0.25) > 0;
    EXPECT_NEAR(high / 44100.0, 0.25, 0.01);
}

TEST(EnvelopeTest, RisesHoldsAndFallsToSilence) {
    // Attack 0.01 s, hold 0.02 s, decay 0.1 s and a curve of 2. The decay therefore runs from 0.03
    // to 0.13, and 0.08 is its middle.
    const Envelope e(0.01, 0.02, 0.1, 2);
    EXPECT_DOUBLE_EQ(e.Length(), 0.13);
    EXPECT_EQ(e.At(-0.001), 0);
    EXPECT_DOUBLE_EQ(e.At(0.005), 0.5);
    EXPECT_DOUBLE_EQ(e.At(0.02), 1);
    EXPECT_DOUBLE_EQ(e.At(0.08), 0.25) << "halfway down a curve of 2: (1/2)^2";
    EXPECT_EQ(e.At(0.13), 0);
}

// A filter's gain on a tone, in dB, once it has settled.
double GainDb(FilterType type, double toneHz, double cutoffHz, double q) {
    SvfFilter f(type);
    std::vector<double> out;
    for (int i = 0; i < 44100; ++i) {
        out.push_back(f.Process(std::sin(2 * std::numbers::pi * toneHz * i / kRate), cutoffHz, q, kRate));
    }
    // The first half second is left out so that only the settled output counts. A sine of
    // amplitude 1 has an RMS of sqrt(0.5), so an unchanged tone comes out at 0 dB. The tones used
    // here fit a whole number of half cycles into the measured part, which keeps the RMS free of a
    // cut-off cycle.
    return 20 * std::log10(Rms(out, 22050) / std::sqrt(0.5));
}

// The analogue second-order responses at the prewarped frequency: what the trapezoidal form must match.
double ExpectedDb(FilterType type, double toneHz, double cutoffHz, double q) {
    // w is the tone relative to the cutoff after the tangent warping of the trapezoidal rule, and
    // is 1 when the two are equal. The denominator is then 1/q, so a lowpass with q 4 has a gain
    // of 4, about 12 dB, while a bandpass has a gain of 1.
    const double w = std::tan(std::numbers::pi * toneHz / kRate) / std::tan(std::numbers::pi * cutoffHz / kRate);
    const double denominator = std::sqrt((1 - w * w) * (1 - w * w) + (w / q) * (w / q));
    const double numerator = type == FilterType::Lowpass ? 1 : type == FilterType::Highpass ? w * w : w / q;
    return 20 * std::log10(numerator / denominator);
}

TEST(SvfFilterTest, MatchesTheSecondOrderResponses) {
    struct Case {
        FilterType type;
        double tone, cutoff, q;
    };
    for (const Case& c : {Case{FilterType::Lowpass, 100, 1000, 0.707}, Case{FilterType::Lowpass, 8000, 1000, 0.707},
                          Case{FilterType::Lowpass, 1000, 1000, 4}, Case{FilterType::Highpass, 125, 1000, 0.707},
                          Case{FilterType::Highpass, 10000, 1000, 0.707}, Case{FilterType::Bandpass, 1000, 1000, 2},
                          Case{FilterType::Bandpass, 8000, 1000, 2}}) {
        EXPECT_NEAR(GainDb(c.type, c.tone, c.cutoff, c.q), ExpectedDb(c.type, c.tone, c.cutoff, c.q), 0.2)
            << static_cast<int>(c.type) << " " << c.tone;
    }
    EXPECT_NEAR(GainDb(FilterType::Bandpass, 1000, 1000, 8), 0.0, 0.2) << "the centre passes whatever q";
    // 8000 Hz is three octaves above the cutoff, which makes 36 dB at 12 dB per octave. The
    // warping near half the sample rate pushes the true figure to about -38.
    EXPECT_LT(GainDb(FilterType::Lowpass, 8000, 1000, 0.707), -35) << "12 dB per octave";
}

TEST(DescriptionReaderTest, NoteNamesGiveEqualTemperedFrequencies) {
    EXPECT_NEAR(*DescriptionReader::NoteHz("A4"), 440.0, 1e-9);
    EXPECT_NEAR(*DescriptionReader::NoteHz("C4"), 261.6256, 1e-3);
    EXPECT_NEAR(*DescriptionReader::NoteHz("A#4"), *DescriptionReader::NoteHz("Bb4"), 1e-9);
    EXPECT_NEAR(*DescriptionReader::NoteHz("A1"), 55.0, 1e-9);
    // A name needs an upper-case letter from A to G, at most one accidental here, and a single
    // octave digit with nothing after it.
    for (const char* bad : {"H4", "A", "a4", "A10", "A#", "C4x", ""}) EXPECT_FALSE(DescriptionReader::NoteHz(bad)) << bad;
}

TEST(DescriptionReaderTest, APatternReadsAsNotesChordsDrumsRestsAndTies) {
    const Json doc = Json::parse(R"({"music": {"m": {
        "instruments": {"i": {"layers": [{"wave": "sine"}]}},
        "tracks": [{"instrument": "i", "pattern": ["C4 - . | x@0.5", "A3+C4 -"]}]}}})");
    std::vector<std::string> errors;
    const auto description = DescriptionReader::Parse(doc, "a.json", errors);
    ASSERT_TRUE(description) << ::testing::PrintToString(errors);
    const TrackDesign& t = description->music[0].tracks[0];
    EXPECT_EQ(t.patternSteps, 6);
    ASSERT_EQ(t.notes.size(), 3u);
    EXPECT_EQ(t.notes[0].step, 0);
    EXPECT_EQ(t.notes[0].steps, 2);
    EXPECT_EQ(t.notes[1].step, 3);
    EXPECT_TRUE(t.notes[1].hz.empty());
    EXPECT_EQ(t.notes[1].velocity, 0.5);
    EXPECT_EQ(t.notes[2].hz.size(), 2u);
    EXPECT_EQ(t.notes[2].steps, 2);
    // A layer without "hz" is accepted in an instrument and takes its pitch from the note. In a
    // sound the same layer is an error, as the next test shows.
    EXPECT_TRUE(description->music[0].instruments.at("i").layers[0].followsNote);
}

TEST(DescriptionReaderTest, EveryFaultIsReportedWithItsPlace) {
    struct Case {
        const char* json;
        const char* error;
    };
    // The misspelt words in these documents are the faults under test, so they must stay misspelt.
    // Each case names the path and the start of the message it has to produce.
    const Case cases[] = {
        {R"({"sounds": {"a": {"layers": [{"wave": "sqaure", "hz": 100}]}}})", "/sounds/a/layers/0/wave: expected one of"},
        {R"({"sounds": {"a": {"layers": [{"wave": "sine", "hz": 100, "decya": 1}]}}})", "/sounds/a/layers/0/decya: unknown key"},
        {R"({"sounds": {"a": {"layers": [{"wave": "sine"}]}}})", "/sounds/a/layers/0: missing \"hz\""},
        {R"({"sounds": {"a": {"layers": [{"wave": "sine", "hz": [100]}]}}})", "/sounds/a/layers/0/hz: expected a number or [from, to]"},
        {R"({"sounds": {"a": {"layers": [{"wave": "sine", "hz": 1, "gain": 90}]}}})", "/sounds/a/layers/0/gain: 90 is outside"},
        {R"({"sounds": {"a": {"layers": [{"wave": "sine", "hz": 1, "hold": "note"}]}}})", "/sounds/a/layers/0/hold: expected seconds"},
        {R"({"sounds": {"a": {"layers": [{"wave": "noise", "filter": {"hz": 100}}]}}})", "/sounds/a/layers/0/filter: missing \"type\""},
        {R"({"sounds": {"a": {"layers": []}}})", "/sounds/a/layers: expected a list of layers"},
        {R"({"sounds": {"Big Bang": {"layers": [{"wave": "noise"}]}}})", "/sounds/Big Bang: a name is lower-case"},
        {R"({"music": {"m": {"instruments": {}, "tracks": [{"instrument": "x", "pattern": "x"}]}}})", "/music/m/tracks/0/instrument: no instrument \"x\""},
        {R"({"music": {"m": {"instruments": {"i": {"layers": [{"wave": "sine"}]}}, "tracks": [{"instrument": "i", "pattern": "- C4"}]}}})", "/music/m/tracks/0/pattern: step 0: \"-\" follows no note"},
        {R"({"music": {"m": {"instruments": {"i": {"layers": [{"wave": "sine"}]}}, "tracks": [{"instrument": "i", "pattern": "C4 Q9"}]}}})", "step 1: \"Q9\" is not a note"},
        {R"({"music": {"m": {"instruments": {"i": {"layers": [{"wave": "sine"}]}}, "tracks": [{"instrument": "i", "pattern": "C4@loud"}]}}})", "a velocity is a number"},
        {R"({"sound": {}})", "/sound: unknown key"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        EXPECT_FALSE(DescriptionReader::Parse(Json::parse(c.json), "a.json", errors)) << c.json;
        // Each also passes on an empty list. It is the Contains check that demands an error, and
        // it allows others beside the expected one.
        EXPECT_THAT(errors, ::testing::Each(::testing::StartsWith("a.json: "))) << c.json;
        EXPECT_THAT(errors, ::testing::Contains(HasSubstr(c.error))) << c.json;
    }
}

// Parses a sound made of the one layer given as JSON. A function that returns a value cannot use
// ASSERT, so a bad layer records a failure and returns an empty design, and the calling test goes
// on.
SoundDesign OneLayer(const char* json) {
    std::vector<std::string> errors;
    const auto description = DescriptionReader::Parse(Json::parse(std::string(R"({"sounds": {"s": {"layers": [)") + json + "]}}}"),
                                        "a.json", errors);
    EXPECT_TRUE(description) << ::testing::PrintToString(errors);
    return description ? description->sounds[0] : SoundDesign{};
}

TEST(SynthesizerTest, ASoundIsScaledToItsPeakAndEndsInSilence) {
    const auto wav = Synthesizer::RenderSound(OneLayer(R"({"wave": "sine", "hz": 441, "attack": 0.01, "decay": 0.2})"),
                                              44100);
    int16_t peak = 0;
    for (int16_t s : wav.samples) peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(s)));
    // The peak is brought to 1 dB below full scale, whatever the layer's own level: 32767 * 0.8913
    // is about 29204.
    EXPECT_NEAR(peak, 32767 * std::pow(10.0, -1.0 / 20), 2);
    EXPECT_NEAR(wav.info.Seconds(), 0.21, 0.01);
    EXPECT_EQ(wav.samples.back(), 0);
    EXPECT_LT(std::abs(wav.samples.front()), 100);
}

TEST(SynthesizerTest, RepeatsAndPitchStepsLandWhereTheDescriptionPutsThem) {
    // Three clicks 0.1 s apart, each 6 dB quieter than the one before.
    const auto wav = Synthesizer::RenderSound(
        OneLayer(R"({"wave": "sine", "hz": 1000, "attack": 0.001, "decay": 0.01, "repeat": {"count": 2, "every": 0.1, "decay": -6}})"),
        44100);
    // The loudest sample in the 20 ms from t. A click lasts 11 ms, so a window that starts on one
    // holds all of it, and the window at 0.05 lies in the silence between two.
    auto peakAround = [&](double t) {
        int peak = 0;
        for (size_t i = static_cast<size_t>(t * 44100); i < static_cast<size_t>((t + 0.02) * 44100) && i < wav.samples.size(); ++i) {
            peak = std::max(peak, std::abs(static_cast<int>(wav.samples[i])));
        }
        return peak;
    };
    // A count of 2 means two repeats after the first click. -6 dB is a factor of 0.501, and
    // applied twice 0.251.
    EXPECT_NEAR(peakAround(0.1) / static_cast<double>(peakAround(0.0)), 0.5, 0.03);
    EXPECT_NEAR(peakAround(0.2) / static_cast<double>(peakAround(0.0)), 0.25, 0.03);
    EXPECT_LT(peakAround(0.05), 10);
}

TEST(SynthesizerTest, AMusicLoopHasTheLengthOfItsBarsAndNoSeam) {
    // Two bars of 4 beats with 2 steps each make 16 steps, which the pattern fills exactly. C5 is
    // tied up to the last step, so its 0.6 s decay has to run past the end of the loop.
    const Json doc = Json::parse(R"({"music": {"m": {"sample_rate": 22050, "bpm": 120, "bars": 2, "beats_per_bar": 4,
        "steps_per_beat": 2, "echo": {"beats": 0.75, "feedback": 0.5},
        "instruments": {"i": {"layers": [{"wave": "triangle", "attack": 0.01, "hold": "note", "decay": 0.6}]}},
        "tracks": [{"instrument": "i", "echo": 0, "pattern": "C4 . E4 . G4 . C5 - - - - - - - - -"}]}}})");
    std::vector<std::string> errors;
    const auto description = DescriptionReader::Parse(doc, "a.json", errors);
    ASSERT_TRUE(description) << ::testing::PrintToString(errors);
    const auto wav = Synthesizer::RenderMusic(description->music[0]);
    EXPECT_EQ(wav.info.frames, 2u * 22050u * 2u) << "two bars of 4 beats at 120 bpm: 4 s";
    // The last note rings over the end: the loop's start carries its tail, so the jump from the last sample
    // to the first is no bigger than a step between neighbours inside the loop.
    int largestStep = 0;
    for (size_t i = 1; i < wav.samples.size(); ++i) {
        largestStep = std::max(largestStep, std::abs(wav.samples[i] - wav.samples[i - 1]));
    }
    EXPECT_LE(std::abs(wav.samples.front() - wav.samples.back()), largestStep);
    EXPECT_GT(std::abs(wav.samples.front()), 100) << "the tail of the last note wraps round";
}

TEST(SynthesizerTest, ComparisonToleratesRoundingAndNamesTheFirstDifference) {
    engine::WavFile::Data a;
    a.info = {44100, 1, 3};
    a.samples = {0, 100, 200};
    engine::WavFile::Data b = a;
    // A difference of exactly kTolerance still counts as equal.
    b.samples[1] = 100 + Synthesizer::kTolerance;
    EXPECT_FALSE(Synthesizer::Compare(a, b));
    // Sample 1 is still off by the tolerance, so the message must pass over it and name sample 2.
    b.samples[2] = 300;
    EXPECT_THAT(Synthesizer::Compare(a, b).value_or(""), HasSubstr("sample 2 is 300"));
    // Sample 2 still differs, yet the message must now tell of the length. The samples and the
    // frame count are changed together to keep b consistent.
    b.samples.push_back(0);
    b.info.frames = 4;
    EXPECT_THAT(Synthesizer::Compare(a, b).value_or(""), HasSubstr("4 samples"));
}

}  // namespace
}  // namespace ropeshot::synth
