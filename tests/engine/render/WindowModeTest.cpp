#include "engine/render/WindowMode.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"

namespace engine {
namespace {

TEST(WindowModeTest, AChangeReachesTheWindowAndIsAnnouncedOnceWhoeverMadeIt) {
    World world;
    WindowMode& mode = WindowMode::Of(world);
    std::vector<bool> announced;
    mode.OnChanged.Add(HandlerKey::Of(&announced, 0), [&](bool f) { announced.push_back(f); });

    mode.SetFullscreen(true);  // no window yet: only kept
    EXPECT_TRUE(mode.Fullscreen());
    EXPECT_FALSE(mode.HasWindow());

    std::vector<bool> window;
    mode.Attach([&](bool f) { window.push_back(f); }, false, false);
    EXPECT_FALSE(mode.Fullscreen()) << "the window's state wins";
    mode.SetFullscreen(true);
    mode.WindowChanged(true);   // the loop sees the window now fullscreen: no news
    mode.WindowChanged(false);  // the player pressed F11
    mode.SetFullscreen(false);  // already windowed: the window is asked, nothing is announced
    EXPECT_EQ(window, (std::vector<bool>{true, false}));
    EXPECT_EQ(announced, (std::vector<bool>{true, true, false}));

    mode.Detach();
    mode.SetFullscreen(true);
    EXPECT_EQ(window.size(), 2u);
}

}  // namespace
}  // namespace engine
