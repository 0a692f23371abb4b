/*
 * Drives the audio service of a World through a recording backend and checks what comes out: calls
 * to the backend, journal entries, and logged warnings and errors. The fixture writes tiny sounds
 * into a folder of its own and points the static asset path there, so tests name sounds without a
 * path. A test attaches the recorder with SetBackend, acts, reads the recorder's fields and
 * detaches it again at the end. Since the service also works with no backend attached, some tests
 * act first and attach later.
 */
#include "engine/audio/Audio.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/audio/WavFile.h"
#include "engine/core/Journal.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Json = nlohmann::json;

// Remembers every call, so a test can see what reached the device.
class RecordingBackend final : public AudioBackend {
public:
    // One PlaySound call as it arrived. The gain is that of the single play; the overall sound
    // level comes separately through SetSoundGain.
    struct Play {
        Handle sound;
        SoundGroup group;
        float gain;
        float pitch;
    };

    bool Init(std::string&) override { return true; }
    void Shutdown() override {}
    // The name is recorded before the file is inspected, so failed loads are in `loaded` too. The
    // handle is the index of that entry: if the first file fails, the next good one gets handle 1.
    std::optional<Handle> LoadSound(const fs::path& file, std::string& error) override {
        loaded.push_back(file.filename().string());
        if (!WavFile::Inspect(file, error)) return std::nullopt;
        return static_cast<Handle>(loaded.size() - 1);
    }
    void PlaySound(Handle sound, SoundGroup group, float gain, float pitch) override {
        plays.push_back({sound, group, gain, pitch});
    }
    void SetSoundGain(float gain) override { soundGain = gain; }
    void SetGroupPaused(SoundGroup group, bool paused) override {
        (group == SoundGroup::Game ? gamePaused : interfacePaused) = paused;
    }
    // Music shares the list and the numbering with sounds, so within one recorder a piece of music
    // and a sound never have the same handle.
    std::optional<Handle> LoadMusic(const fs::path& file, std::string& error) override {
        return LoadSound(file, error);
    }
    void PlayMusic(Handle music, float fade) override {
        musicPlaying = music;
        musicFade = fade;
    }
    // Handles from LoadSound start at 0, which leaves -1 free to mean that no music plays.
    void StopMusic(float fade) override {
        musicPlaying = -1;
        musicFade = fade;
    }
    void SetMusicGain(float gain) override { musicGain = gain; }
    void SetMusicPaused(bool paused) override { musicPaused = paused; }

    std::vector<std::string> loaded;
    std::vector<Play> plays;
    // The levels start at -1 so that a gain or fade of 0 sent by the service can be told from no
    // call at all.
    float soundGain = -1, musicGain = -1, musicFade = -1;
    bool gamePaused = false, interfacePaused = false, musicPaused = false;
    Handle musicPlaying = -1;
};

// A mono ramp from 0 to 9900 in steps of 100, starting over every 100 frames. The 441 frames the
// fixture asks for last 10 ms.
WavFile::Data Tone(size_t frames) {
    WavFile::Data d;
    d.info = {44100, 1, frames};
    for (size_t i = 0; i < frames; ++i) d.samples.push_back(static_cast<int16_t>(i % 100 * 100));
    return d;
}

// An asset folder of its own with a few sounds, the journal collected, the audio service of a world.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel runs apart, the counter keeps the tests of one process
        // apart.
        static int serial = 0;
        dir_ = fs::temp_directory_path() / fmt::format("ropeshot-audio-{}-{}", getpid(), serial++);
        fs::create_directories(dir_ / Audio::kFolder);
        std::string error;
        for (const char* name : {"pop", "coin", "loop", "other_loop"}) {
            ASSERT_TRUE(WavFile::Write(dir_ / Audio::FileOf(name), Tone(441), error)) << error;
        }
        // This file exists but holds plain text, so it fails on its content, unlike a name with no
        // file behind it.
        std::ofstream(dir_ / Audio::FileOf("broken")) << "not a sound";
        previousAssets_ = Paths::AssetDir();
        Paths::SetAssetDir(dir_);
        // Each entry becomes an object with one key, such as {"sound": "pop"}. The listener holds
        // `this`, so it must be taken away before the fixture dies.
        Journal::SetListener([this](std::string_view kind, const Json& value) { journal_.push_back({{kind, value}}); });
    }
    void TearDown() override {
        // Cleared before the members are destroyed: journal_ is declared after world_ and so goes
        // first, and an entry written while the world shuts down would land in a dead vector.
        Journal::SetListener(nullptr);
        Paths::SetAssetDir(previousAssets_);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    RecordingBackend backend_;  // outlives the world, whose audio service uses it to the end
    World world_;
    // Bound to world_ while the fixture is constructed, so it has to stay declared below it.
    Audio& audio_ = Audio::Of(world_);
    std::vector<Json> journal_;
    fs::path dir_;
    fs::path previousAssets_;
};

TEST_F(AudioTest, EveryPlayAndMusicChangeIsJournalledWithOrWithoutABackend) {
    audio_.Play("pop");
    audio_.PlayMusic("loop", 1.0f);
    audio_.PlayMusic("loop", 1.0f);  // already playing: no new event
    audio_.SetBackend(&backend_);
    audio_.Play("coin", {.group = SoundGroup::Interface});
    audio_.StopMusic(0.5f);
    // With no music left to stop, the second call adds nothing: six calls leave four entries. A
    // stop is journalled as music with the value null.
    audio_.StopMusic(0.5f);
    EXPECT_THAT(journal_, ElementsAre(Json{{"sound", "pop"}}, Json{{"music", "loop"}}, Json{{"sound", "coin"}},
                                      Json{{"music", nullptr}}));
    EXPECT_EQ(audio_.Music(), "");
    audio_.SetBackend(nullptr);
}

TEST_F(AudioTest, LevelsReachTheBackendAsTheSquareOfTheVolume) {
    audio_.SetBackend(&backend_);
    audio_.SetSoundVolume(0.5f);
    audio_.SetMusicVolume(0.8f);
    // The two overall volumes are squared on their way (0.5 gives 0.25, 0.8 gives 0.64), while the
    // volume of a single play arrives unchanged as 0.6.
    audio_.Play("pop", {.volume = 0.6f});
    EXPECT_FLOAT_EQ(backend_.soundGain, 0.25f);
    EXPECT_FLOAT_EQ(backend_.musicGain, 0.64f);
    ASSERT_EQ(backend_.plays.size(), 1u);
    EXPECT_FLOAT_EQ(backend_.plays[0].gain, 0.6f);
    EXPECT_FLOAT_EQ(backend_.plays[0].pitch, 1.0f);

    LogCapture log;
    // Volumes outside 0 to 1 are clamped to the nearer end, 1.5 to 1 and -2 to 0, with one warning
    // for each call.
    audio_.SetSoundVolume(1.5f);
    audio_.SetMusicVolume(-2.0f);
    EXPECT_EQ(audio_.SoundVolume(), 1.0f);
    EXPECT_EQ(audio_.MusicVolume(), 0.0f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
    audio_.SetBackend(nullptr);
}

// The variation is a share of the pitch: 1.5 with 0.1 spans 1.35 to 1.65. If it were added
// instead, the span would be 1.4 to 1.6, too narrow for the spread of more than 0.2 asked for
// below.
TEST_F(AudioTest, PitchVariationStaysInItsRangeVariesAndLeavesTheGameRandomAlone) {
    World reference;
    reference.GetRandom().Seed(11);
    world_.GetRandom().Seed(11);
    audio_.SetBackend(&backend_);
    for (int i = 0; i < 200; ++i) audio_.Play("pop", {.pitch = 1.5f, .pitchVariation = 0.1f});
    float low = 10, high = 0;
    for (const auto& p : backend_.plays) {
        low = std::min(low, p.pitch);
        high = std::max(high, p.pitch);
    }
    EXPECT_GE(low, 1.35f - 1e-5f);
    EXPECT_LE(high, 1.65f + 1e-5f);
    EXPECT_GT(high - low, 0.2f);
    // Both worlds were seeded alike and only one played sounds. Equal next numbers show that 200
    // varied plays drew nothing from the game's generator, which would otherwise change the course
    // of a seeded game.
    EXPECT_EQ(world_.GetRandom().NextU32(), reference.GetRandom().NextU32());
    audio_.SetBackend(nullptr);
}

TEST_F(AudioTest, GamePauseHoldsGameSoundsAndMusicFocusLossHoldsEverything) {
    audio_.SetBackend(&backend_);
    struct Case {
        bool gamePaused, focused;
        bool game, interface, music;
    };
    // The first two values are the input, the other three what must be held. A game pause alone
    // leaves the interface audible; lost focus holds all three, paused or not. The rows run on one
    // service, so each also checks the change from the row before.
    for (const Case c : {Case{false, true, false, false, false}, Case{true, true, true, false, true},
                         Case{false, false, true, true, true}, Case{true, false, true, true, true}}) {
        audio_.SetGamePaused(c.gamePaused);
        audio_.SetFocused(c.focused);
        EXPECT_EQ(backend_.gamePaused, c.game) << c.gamePaused << c.focused;
        EXPECT_EQ(backend_.interfacePaused, c.interface) << c.gamePaused << c.focused;
        EXPECT_EQ(backend_.musicPaused, c.music) << c.gamePaused << c.focused;
    }
    audio_.SetBackend(nullptr);
}

TEST_F(AudioTest, ANewBackendTakesOverLevelsPausesAndTheMusic) {
    audio_.SetMusicVolume(0.5f);
    audio_.SetGamePaused(true);
    audio_.PlayMusic("loop", 2.0f);
    audio_.SetBackend(&backend_);
    EXPECT_FLOAT_EQ(backend_.musicGain, 0.25f);
    EXPECT_TRUE(backend_.gamePaused);
    EXPECT_TRUE(backend_.musicPaused);
    EXPECT_GE(backend_.musicPlaying, 0);
    // The music was requested with a fade of 2 s before the backend came; taking it over starts it
    // at once, without that fade. Only a later change, as to other_loop below, passes its own fade
    // on.
    EXPECT_EQ(backend_.musicFade, 0.0f);
    EXPECT_THAT(backend_.loaded, ElementsAre("loop.wav"));

    audio_.PlayMusic("other_loop", 1.5f);
    EXPECT_EQ(backend_.musicFade, 1.5f);
    audio_.SetBackend(nullptr);
    EXPECT_EQ(backend_.musicPlaying, -1) << "the music stops on the backend that leaves";
}

TEST_F(AudioTest, AnUnusableFileIsReportedOnceByNameAndStaysSilent) {
    audio_.SetBackend(&backend_);
    LogCapture log;
    for (int i = 0; i < 3; ++i) {
        audio_.Play("missing");
        audio_.Play("broken");
        audio_.Play("pop");
    }
    audio_.PlayMusic("missing_loop");
    // Three rounds of three plays and one music request give 10 journal entries but only 4 load
    // attempts: missing, broken, pop and missing_loop. Three of those fail, hence three errors,
    // and pop plays 3 times.
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
    EXPECT_TRUE(log.Contains("audio/missing.wav: no such file"));
    EXPECT_TRUE(log.Contains("audio/broken.wav: not a RIFF WAVE file"));
    EXPECT_TRUE(log.Contains("audio/missing_loop.wav: no such file"));
    EXPECT_EQ(backend_.plays.size(), 3u) << "only the good sound plays";
    EXPECT_EQ(backend_.loaded.size(), 4u) << "each file is tried once";
    EXPECT_EQ(journal_.size(), 10u) << "the journal has every request";
    audio_.SetBackend(nullptr);
}

}  // namespace
}  // namespace engine
