/*
 * Runs SdlMixerBackend on SDL's disk driver, so the mixed sound can be measured without a sound
 * card. SetUp chooses the driver through environment variables, starts the backend and loads a
 * short and a long tone. Some tests count the voices or ask whether music plays; the last one
 * analyses the written samples. Reading them shuts the backend down, so a test that goes on
 * afterwards has to call Init and load its sounds again.
 */
#include "engine/audio/SdlMixerBackend.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <thread>

#include <fmt/format.h>

#include "engine/audio/WavFile.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A sine of `hz` for `seconds` at 44.1 kHz, mono.
WavFile::Data Sine(double hz, double seconds) {
    // For 0.2 s this makes 8820 frames. The peak of 16000 is about half of the 16-bit range.
    WavFile::Data d;
    const auto frames = static_cast<size_t>(seconds * 44100);
    d.info = {44100, 1, frames};
    for (size_t i = 0; i < frames; ++i) {
        d.samples.push_back(static_cast<int16_t>(16000 * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / 44100)));
    }
    return d;
}

// The mixer on SDL's disk driver: what would be heard goes to a raw file (16-bit stereo) in real time.
class SdlMixerBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int serial = 0;
        dir_ = fs::temp_directory_path() / fmt::format("ropeshot-mixer-{}-{}", getpid(), serial++);
        fs::create_directories(dir_);
        std::string error;
        ASSERT_TRUE(WavFile::Write(dir_ / "tone.wav", Sine(441, 0.2), error));
        // Long enough to be still playing whenever a test counts its voices.
        ASSERT_TRUE(WavFile::Write(dir_ / "long.wav", Sine(300, 3.0), error));
        // Both variables must be set before Init, because SDL reads them when it opens the audio
        // device.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", Output().c_str(), 1);
        std::string why;
        ASSERT_TRUE(backend_.Init(why)) << why;
        tone_ = *backend_.LoadSound(dir_ / "tone.wav", error);
        long_ = *backend_.LoadSound(dir_ / "long.wav", error);
    }
    void TearDown() override {
        // Stops the device before its output folder is deleted. After a test that used Heard this
        // is a repeated Shutdown, which the backend has to accept.
        backend_.Shutdown();
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    fs::path Output() const { return dir_ / "out.raw"; }

    // The left channel of what the device was given.
    std::vector<int16_t> Heard() {
        // Closing the device first makes the file complete. It also ends the use of tone_ and
        // long_.
        backend_.Shutdown();
        std::ifstream in(Output(), std::ios::binary);
        std::vector<int16_t> left;
        // A frame is two interleaved 16-bit samples, 4 bytes. An incomplete frame at the end is
        // dropped.
        int16_t frame[2];
        while (in.read(reinterpret_cast<char*>(frame), sizeof frame)) left.push_back(frame[0]);
        return left;
    }

    SdlMixerBackend backend_;
    fs::path dir_;
    AudioBackend::Handle tone_ = -1;
    AudioBackend::Handle long_ = -1;
};

TEST_F(SdlMixerBackendTest, ASoundTakesAtMostItsShareOfVoicesAndGroupsKeepTheirOwn) {
    for (int i = 0; i < 6; ++i) backend_.PlaySound(long_, SoundGroup::Game, 1, 1);
    EXPECT_EQ(backend_.VoicesPlaying(long_), SdlMixerBackend::kCopiesPerSound);
    for (int i = 0; i < 10; ++i) backend_.PlaySound(tone_, SoundGroup::Interface, 1, 1);
    EXPECT_EQ(backend_.VoicesPlaying(tone_), SdlMixerBackend::kCopiesPerSound);
    EXPECT_EQ(backend_.VoicesPlaying(long_), SdlMixerBackend::kCopiesPerSound) << "interface taps take no game voice";
    EXPECT_EQ(backend_.VoicesPlaying(), 2 * SdlMixerBackend::kCopiesPerSound);
}

TEST_F(SdlMixerBackendTest, APausedGroupHoldsItsSoundsAndStartsNoOther) {
    backend_.PlaySound(long_, SoundGroup::Game, 1, 1);
    backend_.SetGroupPaused(SoundGroup::Game, true);
    // A play requested while its group is paused is dropped, not queued: after the pause one more
    // play brings the count to 2, not 3.
    backend_.PlaySound(long_, SoundGroup::Game, 1, 1);
    backend_.PlaySound(tone_, SoundGroup::Interface, 1, 1);
    EXPECT_EQ(backend_.VoicesPlaying(long_), 1) << "held, not stopped, and nothing new";
    EXPECT_EQ(backend_.VoicesPlaying(tone_), 1);
    backend_.SetGroupPaused(SoundGroup::Game, false);
    backend_.PlaySound(long_, SoundGroup::Game, 1, 1);
    EXPECT_EQ(backend_.VoicesPlaying(long_), 2);
}

TEST_F(SdlMixerBackendTest, MusicPlaysUntilStoppedAndAFadeOutTakesItsTime) {
    std::string error;
    const auto music = backend_.LoadMusic(dir_ / "long.wav", error);
    ASSERT_TRUE(music) << error;
    backend_.PlayMusic(*music, 0.1f);
    EXPECT_TRUE(backend_.MusicPlaying());
    backend_.StopMusic(2.0f);
    EXPECT_TRUE(backend_.MusicPlaying()) << "still fading out";
    // A stop without a fade cuts off the fade-out that is still running.
    backend_.StopMusic(0);
    EXPECT_FALSE(backend_.MusicPlaying());
    EXPECT_FALSE(backend_.LoadMusic(dir_ / "absent.wav", error));
    EXPECT_FALSE(error.empty());
}

TEST_F(SdlMixerBackendTest, APitchedPlayReachesTheDeviceAtItsNewRateAndMutedMakesNone) {
    backend_.PlaySound(tone_, SoundGroup::Game, 1, 2.0f);
    // The disk driver writes in real time, so the test has to wait until the sound, 0.1 s at
    // double speed, has gone through.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const std::vector<int16_t> heard = Heard();
    // Rising zero crossings over the loud stretch tell the frequency.
    size_t first = heard.size(), last = 0, rises = 0;
    for (size_t i = 1; i < heard.size(); ++i) {
        // Well below the peak but above silence, so first and last enclose the tone without the
        // quiet before and after it.
        if (std::abs(heard[i]) > 2000) {
            first = std::min(first, i);
            last = i;
        }
        if (heard[i - 1] < 0 && heard[i] >= 0) ++rises;
    }
    // With nothing loud, first keeps the size of the recording and last stays 0, so this fails
    // before the division below.
    ASSERT_LT(first, last) << "the device heard nothing (" << heard.size() << " frames)";
    // The device may run at another rate than the file's 44100 Hz. The value is read after Heard,
    // so it has to survive Shutdown.
    const double seconds = static_cast<double>(last - first) / backend_.DeviceFrequency();
    EXPECT_NEAR(seconds, 0.1, 0.01) << "twice as fast: half as long";
    // A sine rises through zero once per period: 441 Hz at double pitch is 882 Hz, about 88 rises
    // in 0.1 s. The tolerance of 40 Hz is about four rises.
    EXPECT_NEAR(static_cast<double>(rises) / seconds, 882, 40);

    std::string why;
    ASSERT_TRUE(backend_.Init(why)) << why;
    const auto tone = backend_.LoadSound(dir_ / "tone.wav", why);
    backend_.SetSoundGain(0);
    backend_.PlaySound(*tone, SoundGroup::Game, 1, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::vector<int16_t> muted = Heard();
    // An empty recording would pass the loop below, so the device must first be shown to have run.
    // The loop also needs the second Init to start the output file afresh, or the earlier tone
    // would be found in it.
    ASSERT_GT(muted.size(), 4410u);
    for (int16_t s : muted) ASSERT_EQ(s, 0);
}

}  // namespace
}  // namespace engine
