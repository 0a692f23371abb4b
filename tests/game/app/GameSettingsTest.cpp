/*
 * Drives GameSettings through the path a real launch takes: a JSON file in a scratch directory is
 * read into a fresh world, and its values end up in Audio and in the window mode. A test may write
 * the file first, then calls Launch, and afterwards compares the settings, the audio volumes, the
 * recorded window requests and the file. Launch replaces the world, while the directory and the
 * recorded requests last for the whole test, so a second Launch stands for a relaunch over the
 * same file.
 */
#include "game/app/GameSettings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/WindowMode.h"
#include "support/ScratchRun.h"

namespace game::test {
namespace {

using ::testing::HasSubstr;
using Json = nlohmann::json;

std::string Slurp(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The settings of a scratch install, read as a launch reads them, into a world of their own.
class GameSettingsTest : public ::testing::Test {
protected:
    std::filesystem::path File() const { return run_.Dir() / GameSettings::kFileName; }
    void Write(std::string_view text) const { std::ofstream(File()) << text; }
    // A launch; `window` attaches a window first, as the windowed loop does.
    std::unique_ptr<GameSettings> Launch(std::optional<bool> windowFullscreen = std::nullopt, bool chosen = false) {
        // The settings are built on a reference to this world, so a test lets earlier settings go
        // out of scope before it launches again.
        world_ = std::make_unique<engine::World>();
        // The window is attached before the settings are built, so whatever the settings ask of it
        // while loading is already recorded in windowAsked_.
        if (windowFullscreen) {
            engine::WindowMode::Of(*world_).Attach([this](bool f) { windowAsked_.push_back(f); }, *windowFullscreen,
                                                   chosen);
        }
        return std::make_unique<GameSettings>(*world_, File());
    }
    // Valid only after Launch, since world_ is null until then; it follows the newest world.
    engine::Audio& Audio() { return engine::Audio::Of(*world_); }

    // Declared first and so destroyed last, after the world and the log capture.
    ScratchRun run_;
    engine::LogCapture log_;
    std::unique_ptr<engine::World> world_;
    std::vector<bool> windowAsked_;
};

TEST_F(GameSettingsTest, AFirstLaunchWritesTheDefaultsAndAppliesThem) {
    auto settings = Launch(false);
    // Parsed numbers are compared as doubles, so the file must give 0.6 itself and not the float
    // 0.6f widened to about 0.60000002.
    EXPECT_EQ(Json::parse(Slurp(File())),
              (Json{{"sound_volume", 1.0}, {"music_volume", 0.6}, {"fullscreen", false}}));
    EXPECT_EQ(Audio().SoundVolume(), GameSettings::kDefaultSoundVolume);
    EXPECT_EQ(Audio().MusicVolume(), GameSettings::kDefaultMusicVolume);
    EXPECT_EQ(log_.Count(engine::LogLevel::Warning) + log_.Count(engine::LogLevel::Error), 0u);
}

TEST_F(GameSettingsTest, SettingsSurviveARelaunchAndKeysOfOthersAreKept) {
    // The volumes are written as integers on purpose: 1 has to be accepted like 1.0.
    Write(R"({"sound_volume": 1, "music_volume": 1, "fullscreen": false, "colour_blind": true})");
    {
        auto settings = Launch(false);
        settings->SetSoundVolume(0.35f);
        settings->SetMusicVolume(0.8f);
        settings->SetFullscreen(true);
        // A single entry also proves that loading "fullscreen": false into a window that was
        // already windowed asked for nothing.
        EXPECT_EQ(windowAsked_, std::vector<bool>{true});
        EXPECT_EQ(Audio().SoundVolume(), 0.35f) << "applied before it is saved";
        ASSERT_TRUE(settings->Save());
    }
    // Drops the request made by SetFullscreen, so the check below sees only what the relaunch asks
    // for.
    windowAsked_.clear();
    auto again = Launch(false);
    EXPECT_FLOAT_EQ(again->SoundVolume(), 0.35f);
    EXPECT_FLOAT_EQ(again->MusicVolume(), 0.8f);
    EXPECT_TRUE(again->Fullscreen());
    EXPECT_FLOAT_EQ(Audio().SoundVolume(), 0.35f);
    EXPECT_FLOAT_EQ(Audio().MusicVolume(), 0.8f);
    EXPECT_EQ(windowAsked_, std::vector<bool>{true}) << "the window opened windowed and is switched";
    // Save ran in between with new volumes, so it must merge its own keys into the existing object
    // instead of writing a new one.
    EXPECT_EQ(Json::parse(Slurp(File()))["colour_blind"], true);
}

TEST_F(GameSettingsTest, ABrokenFileIsReportedAndLeftUntouchedWhileTheRunGoesOn) {
    struct Case {
        const char* text;
        const char* error;
        float sound;  // what the run uses
    };
    // A bad value costs only its own key: in the last case "fullscreen" is wrong, yet the run uses
    // the 0.4 given for sound. In the other three no usable sound volume can be read, so it stays
    // at the default 1.0.
    for (const Case& c : {Case{"{\"sound_volume\": 0.5,", "", 1.0f},
                          Case{"[0.5, 0.5]", ": expected an object of settings", 1.0f},
                          Case{R"({"sound_volume": "loud", "music_volume": 0.2})", "/sound_volume: expected a number from 0 to 1", 1.0f},
                          Case{R"({"sound_volume": 0.4, "fullscreen": "yes"})", "/fullscreen: expected true or false", 0.4f}}) {
        // A capture for each case, so the "said once" count below starts from zero each time.
        engine::LogCapture log;
        Write(c.text);
        auto settings = Launch(false);
        EXPECT_TRUE(settings->Broken()) << c.text;
        EXPECT_TRUE(log.Contains(File().string() + ":")) << c.text;
        EXPECT_TRUE(log.Contains(c.error)) << c.text;
        EXPECT_FLOAT_EQ(Audio().SoundVolume(), c.sound) << c.text;
        settings->SetSoundVolume(0.9f);
        EXPECT_FLOAT_EQ(Audio().SoundVolume(), 0.9f) << "the change holds for the run";
        // Two refused saves in a row, which is what makes the single log line further down
        // meaningful.
        EXPECT_FALSE(settings->Save());
        EXPECT_FALSE(settings->Save());
        EXPECT_EQ(Slurp(File()), c.text) << "left as it was";
        EXPECT_EQ(std::count_if(log.Lines().begin(), log.Lines().end(),
                                [](const engine::LogLine& l) { return l.text.find("changes last for this run") != std::string::npos; }),
                  1) << "said once";
    }
}

TEST_F(GameSettingsTest, AVolumeOutsideTheRangeIsClampedWithALogLine) {
    // A number outside the range is corrected, unlike a value of the wrong type: 1.7 becomes 1 and
    // -0.5 becomes 0, and the file does not count as broken.
    Write(R"({"sound_volume": 1.7, "music_volume": -0.5})");
    auto settings = Launch(false);
    EXPECT_FALSE(settings->Broken());
    EXPECT_EQ(Audio().SoundVolume(), 1.0f);
    EXPECT_EQ(Audio().MusicVolume(), 0.0f);
    EXPECT_TRUE(log_.Contains("/sound_volume: 1.7 is outside 0..1; 1 is used"));
    EXPECT_TRUE(log_.Contains("/music_volume: -0.5 is outside 0..1; 0 is used"));
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
}

TEST_F(GameSettingsTest, TheCommandLineChoosesTheWindowAndF11IsRemembered) {
    Write(R"({"fullscreen": true})");
    auto settings = Launch(false, /*chosen=*/true);
    EXPECT_TRUE(windowAsked_.empty()) << "--windowed: the saved setting leaves the window alone";
    // Fullscreen() reports the window as it is, so here it differs from the saved true.
    EXPECT_FALSE(settings->Fullscreen());
    EXPECT_EQ(Json::parse(Slurp(File()))["fullscreen"], true) << "and is not overwritten for it";
    engine::WindowMode::Of(*world_).WindowChanged(true);  // the player pressed F11
    EXPECT_TRUE(settings->Fullscreen());
    // The file already held true, so it is the change to false below that shows a write without
    // any call to Save.
    EXPECT_EQ(Json::parse(Slurp(File()))["fullscreen"], true);
    engine::WindowMode::Of(*world_).WindowChanged(false);
    EXPECT_EQ(Json::parse(Slurp(File()))["fullscreen"], false) << "saved at once";
}

}  // namespace
}  // namespace game::test
