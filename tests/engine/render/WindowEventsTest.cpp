// SDL events pushed into a real window's queue (under Xvfb in CI): what reaches Input and the loop.
#include <cstdlib>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/SdlWindow.h"

namespace engine {
namespace {

// Feeds made-up SDL events to a real SdlWindow. A test pushes events, calls Frame to pass them
// through the window into Input, and then reads Input's state for that frame.
class WindowEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under xvfb-run";
        ASSERT_TRUE(window.Init(WindowSettings{}, "WindowEventsTest"));
        // Takes whatever opening the window has queued, so the first Frame of a test deals with
        // the events it pushed itself.
        window.PollEvents(input);
    }
    // GoogleTest calls this even when SetUp skipped or failed, so Shutdown also runs on a window
    // that was not opened.
    void TearDown() override { window.Shutdown(); }

    // SDL copies the event into its queue, so passing a local is fine. It returns 1 when the event
    // was queued, 0 when a filter dropped it and a negative value on error.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); }
    // Coordinates are SDL's window units, with y counted down from the top.
    static SDL_Event Button(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    // Finger coordinates are fractions of the window from 0 to 1, not pixels.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event Key(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        return e;
    }
    static SDL_Event WindowEvent(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        return e;
    }
    // Pumps the queue, then gives Input its frame.
    WindowEvents Frame() {
        const WindowEvents events = window.PollEvents(input);
        input.BeginFrame();
        return events;
    }

    // The X server resizes the window in its own time: up to 10 s, as a loaded machine (the sanitizer
    // build) once took over 3 s.
    template <typename Done>
    void SettleUntil(Done done) {
        // 500 turns of 20 ms make up the 10 s. Running out of turns doesn't fail here; the
        // expectations after the call report it.
        for (int i = 0; i < 500 && !done(); ++i) {
            Frame();
            SDL_Delay(20);
        }
        Frame();
    }

    // The world must be declared before the reference to its Input service, as members are
    // initialised in this order.
    World world;
    Input& input = world.Service<Input>();
    SdlWindow window;
};

TEST_F(WindowEventsTest, LeftButtonDrivesThePointerInBottomLeftPixels) {
    EXPECT_EQ(input.ScreenSize(), glm::vec2(540, 960));
    Push(Button(SDL_MOUSEBUTTONDOWN, 100, 200));
    Frame();
    EXPECT_TRUE(input.GetMouseButtonDown());
    // y is flipped within the 960-pixel height: 960 - 200 = 760.
    EXPECT_EQ(input.MousePosition(), glm::vec2(100, 760));
    // A right press while the left button is held must not show up as a new press in the next
    // frame.
    Push(Button(SDL_MOUSEBUTTONDOWN, 300, 300, SDL_BUTTON_RIGHT));
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 120;
    move.motion.y = 260;
    Push(move);
    Frame();
    EXPECT_TRUE(input.GetMouseButton());
    EXPECT_FALSE(input.GetMouseButtonDown());
    EXPECT_EQ(input.MousePosition(), glm::vec2(120, 700));
    Push(Button(SDL_MOUSEBUTTONUP, 120, 260));
    Frame();
    EXPECT_TRUE(input.GetMouseButtonUp());
}

TEST_F(WindowEventsTest, FirstFingerDrivesThePointerAndOthersAreIgnored) {
    Push(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f));
    Push(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));
    Frame();
    EXPECT_TRUE(input.GetMouseButtonDown());
    // 0.25 * 540 = 135 across, and (1 - 0.25) * 960 = 720 up from the bottom.
    EXPECT_EQ(input.MousePosition(), glm::vec2(135, 720));
    // Finger 8 lifting must not release the pointer, which belongs to finger 7 until that one
    // lifts.
    Push(Finger(SDL_FINGERUP, 8, 0.9f, 0.9f));
    Push(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f));
    Frame();
    EXPECT_TRUE(input.GetMouseButton());
    EXPECT_EQ(input.MousePosition(), glm::vec2(270, 480));
    Push(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
    Frame();
    EXPECT_TRUE(input.GetMouseButtonUp());
    // The touch that ended still counts during the frame of its release, and the ignored finger
    // adds nothing.
    EXPECT_EQ(input.TouchCount(), 1);
}

TEST_F(WindowEventsTest, FocusAndQuitReachTheLoop) {
    Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    WindowEvents events = Frame();
    // The focus is optional: it has a value in a frame where focus changed, so this has to hold
    // before it is dereferenced.
    ASSERT_TRUE(events.focus.has_value());
    EXPECT_FALSE(*events.focus);
    Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    events = Frame();
    EXPECT_TRUE(events.focus.value_or(false));
    EXPECT_FALSE(events.quit);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    EXPECT_TRUE(Frame().quit);
}

TEST_F(WindowEventsTest, F11AndAltEnterToggleDesktopFullscreenAndTheWindowedSizeIsKept) {
    Push(Key(SDLK_F11));
    // The virtual screen must be taller than 960 pixels, or this wait and the check after it can't
    // succeed.
    SettleUntil([&] { return input.ScreenSize().y > 960.0f; });
    EXPECT_TRUE(window.Fullscreen());
    EXPECT_GT(input.ScreenSize().y, 960.0f);  // the whole virtual screen
    // The settings keep the windowed width while fullscreen, so that leaving it can restore the
    // old size.
    EXPECT_EQ(window.Settings().width, 540);
    EXPECT_TRUE(window.Settings().fullscreen);
    Push(Key(SDLK_RETURN, KMOD_LALT));
    SettleUntil([&] { return input.ScreenSize().y == 960.0f; });
    EXPECT_FALSE(window.Fullscreen());
    Push(Key(SDLK_RETURN));  // Enter alone does nothing
    Frame();
    EXPECT_FALSE(window.Fullscreen());
}

}  // namespace
}  // namespace engine
