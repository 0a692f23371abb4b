/*
 * Checks that window settings survive a trip through a JSON file, that a missing or unusable file
 * gives the defaults, and that window coordinates convert to screen pixels. The fixture gives a
 * test its own temporary directory, named after the process and the test so that parallel runs
 * don't share files, and removes it afterwards.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/render/SdlWindow.h"

namespace engine {
namespace {

class WindowSettingsTest : public ::testing::Test {
protected:
    WindowSettingsTest() { std::filesystem::create_directories(dir); }
    ~WindowSettingsTest() override {
        // The error_code overload reports a failed removal without throwing, which a destructor
        // must not do.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before Load
    // reads it.
    void Write(const std::string& text) { std::ofstream(file) << text; }

    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("ropeshot-window-" + std::to_string(getpid()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Built from dir, so it must stay declared after it.
    std::filesystem::path file = dir / "window.json";
};

TEST_F(WindowSettingsTest, RemembersSizeAndFullscreen) {
    WindowSettings s;
    s.width = 700;
    s.height = 1200;
    s.fullscreen = true;
    ASSERT_TRUE(s.Save(file));
    const WindowSettings back = WindowSettings::Load(file);
    EXPECT_EQ(back.width, 700);
    EXPECT_EQ(back.height, 1200);
    EXPECT_TRUE(back.fullscreen);
}

TEST_F(WindowSettingsTest, MissingFileGivesTheDefaultPortraitWindowQuietly) {
    LogCapture log;
    const WindowSettings s = WindowSettings::Load(dir / "absent.json");
    EXPECT_EQ(s.width, 540);
    EXPECT_EQ(s.height, 960);
    EXPECT_FALSE(s.fullscreen);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(WindowSettingsTest, BrokenFilesGiveTheDefaultsWithAWarningNamingTheFile) {
    // In order: cut off, not an object, a wrong type, a width that is too small, and a number in
    // place of a boolean. One bad value discards the whole file, with a single warning.
    for (const char* text : {"{\"width\": 700, \"height\": ", "[540, 960]", "{\"width\": \"wide\"}",
                             "{\"width\": 20, \"height\": 960}", "{\"fullscreen\": 1}"}) {
        Write(text);
        LogCapture log;
        const WindowSettings s = WindowSettings::Load(file);
        EXPECT_EQ(s.width, 540) << text;
        EXPECT_EQ(s.height, 960) << text;
        EXPECT_FALSE(s.fullscreen) << text;
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << text;
        EXPECT_TRUE(log.Contains(file.string())) << text;
    }
}

TEST(WindowToScreenTest, FlipsToBottomLeftAndScalesToTheDrawable) {
    // A high-DPI window: 540 x 960 window units over a 1080 x 1920 drawable.
    EXPECT_EQ(WindowToScreen({0, 0}, {540, 960}, {1080, 1920}), glm::vec2(0, 1920));
    EXPECT_EQ(WindowToScreen({540, 960}, {540, 960}, {1080, 1920}), glm::vec2(1080, 0));
    // With equal sizes the scale is 1 and only the flip remains: 960 - 240 = 720.
    EXPECT_EQ(WindowToScreen({135, 240}, {540, 960}, {540, 960}), glm::vec2(135, 720));
}

}  // namespace
}  // namespace engine
