/*
 * Checks the committed wav files from two sides. One test renders every sound and piece afresh
 * from the description and compares it with the file on disk, then walks the directory for files
 * the description does not produce. The other measures the committed sounds themselves, so it
 * judges what ships and not what the code would render now. Both start from the description that
 * SetUp reads.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/audio/WavFile.h"
#include "tools/synth/DescriptionReader.h"
#include "tools/synth/Synthesizer.h"

namespace ropeshot::synth {
namespace {

namespace fs = std::filesystem;

const fs::path kAudioDir = fs::path(ROPESHOT_ASSET_DIR) / "audio";

// Level relative to 16-bit full scale: 32767 gives 0 dB and 3277 about -20 dB. Zero has no
// logarithm, so silence reads as -120.
double Db(double sample) { return sample > 0 ? 20 * std::log10(sample / 32767) : -120; }

// The game's sounds as the description gives them.
class AudioFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<std::string> errors;
        auto description = DescriptionReader::Read(ROPESHOT_SYNTH_DESCRIPTION, errors);
        // A fatal failure in SetUp keeps the test body from running, so no test sees an empty
        // description.
        ASSERT_TRUE(description) << ::testing::PrintToString(errors);
        description_ = std::move(*description);
    }
    SynthDescription description_;
};

TEST_F(AudioFilesTest, TheCommittedFilesAreWhatTheDescriptionRenders) {
    std::set<std::string> described;
    for (const Rendered& r : Synthesizer::RenderAll(description_)) {
        described.insert(r.name);
        std::string error;
        const auto file = engine::WavFile::Read(kAudioDir / (r.name + ".wav"), error);
        // A file that cannot be read becomes a difference too, with the read error as its text.
        const auto difference = file ? Synthesizer::Compare(r.wav, *file) : error;
        EXPECT_FALSE(difference) << "audio/" << r.name << ".wav: " << *difference
                                 << "; render it again: cmake --build --preset debug --target render_audio";
    }
    for (const auto& entry : fs::directory_iterator(kAudioDir)) {
        EXPECT_TRUE(described.contains(entry.path().stem().string()))
            << entry.path() << " is not made from the description";
    }
}

// What the player hears, as committed: short, loud enough to be heard over the music, never clipped, and
// without a click at either end.
TEST_F(AudioFilesTest, EverySoundIsShortLoudAndClean) {
    constexpr double kLongest = 1.5;
    for (const SoundDesign& sound : description_.sounds) {
        std::string error;
        const auto wav = engine::WavFile::Read(kAudioDir / (sound.name + ".wav"), error);
        ASSERT_TRUE(wav) << sound.name << ": " << error;
        const Rendered r{sound.name, *wav};
        const auto& s = r.wav.samples;
        EXPECT_LE(r.wav.info.Seconds(), kLongest) << r.name;
        int peak = 0;
        for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
        EXPECT_LT(peak, 32767) << r.name << " clips";
        EXPECT_GE(Db(peak), -6.0) << r.name;
        // The loudest 50 ms.
        const size_t window = static_cast<size_t>(0.05 * r.wav.info.sampleRate);
        double loudest = 0, sum = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            sum += static_cast<double>(s[i]) * s[i];
            // Drops the sample that leaves the window, so sum covers the last 50 ms at most. It is
            // divided by the full window even near the start, which makes a sound shorter than 50
            // ms count as padded with silence.
            if (i >= window) sum -= static_cast<double>(s[i - window]) * s[i - window];
            loudest = std::max(loudest, std::sqrt(std::max(sum, 0.0) / static_cast<double>(window)));
        }
        EXPECT_GE(Db(loudest), -20.0) << r.name << " is too quiet";
        EXPECT_LT(std::abs(s.front()), 1000) << r.name << " starts with a click";
        EXPECT_LT(std::abs(s.back()), 100) << r.name << " ends with a click";
    }
}

}  // namespace
}  // namespace ropeshot::synth
