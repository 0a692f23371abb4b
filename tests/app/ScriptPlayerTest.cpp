/*
 * Checks where script points land on the screen and in which frame the game sees each script
 * event. The mapping tests call the conversion functions directly. For the rest, Play parses a
 * script and builds a ScriptPlayer on the fixture's input, hooks and ad queue, and Run advances
 * that player before each world tick and notes what the input reports. The hooks stand in for the
 * camera and the interface, so they are set before frames run. Events at one time or during a drag
 * may have to wait, since a press and a release each need a frame of their own.
 */
#include <gtest/gtest.h>

#include "app/ScreenMapping.h"
#include "app/ScriptPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace ropeshot {
namespace {

// Canvas points count down from the top left of a 1080 x 1920 area; screen points are pixels
// counted up from the bottom left.
struct CanvasCase {
    glm::vec2 screenSize;
    glm::vec2 canvas;
    glm::vec2 screen;
};

// The interface canvas keeps the reference proportions: on another window shape the reference area is
// scaled to fit, measured from the top left, where the script's points are.
TEST(CanvasToScreen, FlipsYAndScalesLikeTheInterfaceCanvas) {
    // The scale is the smaller of width / 1080 and height / 1920. On 1920 x 1080 that is 0.5625,
    // so canvas (540, 480) becomes x 303.75 and y 1080 - 270 = 810. On 1080 x 2400 the scale is 1
    // and the canvas ends at y 480, leaving the spare strip below it.
    const CanvasCase cases[] = {
        {{1080, 1920}, {0, 0}, {0, 1920}},         {{1080, 1920}, {1080, 1920}, {1080, 0}},
        {{1080, 1920}, {540, 960}, {540, 960}},    {{1080, 1920}, {100, 300}, {100, 1620}},
        {{540, 960}, {100, 300}, {50, 810}},       {{1920, 1080}, {1080, 0}, {607.5f, 1080}},
        {{1920, 1080}, {540, 480}, {303.75f, 810}}, {{1080, 2400}, {1080, 1920}, {1080, 480}},
    };
    for (const auto& c : cases) {
        const glm::vec2 s = CanvasToScreen(c.canvas, c.screenSize);
        EXPECT_FLOAT_EQ(s.x, c.screen.x) << c.canvas.x << "," << c.canvas.y << " on " << c.screenSize.x;
        EXPECT_FLOAT_EQ(s.y, c.screen.y) << c.canvas.x << "," << c.canvas.y << " on " << c.screenSize.x;
    }
}

// A recorded pointer position replays on the very pixel: the way back to the screen gives it exactly, for
// whole pixels, the fractions of scaled desktops and the arbitrary fractions of touches, on windows of every
// shape.
TEST(ScreenToCanvas, IsUndoneExactlyByCanvasToScreen) {
    const glm::vec2 sizes[] = {{1080, 1920}, {540, 960}, {1920, 1080}, {1366, 768}, {721, 1283}, {3840, 2160}};
    int checked = 0;
    for (const glm::vec2 size : sizes) {
        // Starts left of the window and runs to one and a half widths, as a held pointer can leave
        // the window. The heights likewise go past the top edge.
        for (float x = -37.25f; x < size.x * 1.5f; x += 17.3f) {
            for (const float y : {0.0f, 0.5f, 1.0f / 3.0f, 13.0f, size.y / 7.0f, size.y - 0.25f, size.y, size.y + 40.7f}) {
                const glm::vec2 screen(x, y);
                // Compared exactly, not within a tolerance: a small error would replay the pointer
                // on another position than the recorded one.
                EXPECT_EQ(CanvasToScreen(ScreenToCanvas(screen, size), size), screen)
                    << x << "," << y << " on " << size.x << " x " << size.y;
                ++checked;
            }
        }
    }
    // Guards against loops that check next to nothing. The 1080 wide window alone gives 96 columns
    // of 8 heights, 768 points.
    EXPECT_GT(checked, 1000);
}

TEST(DefaultWorldToScreen, CentresTheOriginAndKeepsYUp) {
    const glm::vec2 size(1080, 1920);
    // The view is 96 pixels a unit on this screen, which makes its full height 1920 / 96 = 20
    // units. Half of that above the origin is the top edge, y 1920.
    EXPECT_EQ(DefaultWorldToScreen({0, 0, 0}, size), glm::vec2(540, 960));
    EXPECT_EQ(DefaultWorldToScreen({0, kDefaultViewHeight / 2, 0}, size), glm::vec2(540, 1920));
    EXPECT_EQ(DefaultWorldToScreen({-1, -1, 0}, size), glm::vec2(540 - 96, 960 - 96));
}

// What the game saw of the pointer in one frame.
struct Seen {
    bool down, held, up;
    glm::vec2 position;
};

class ScriptPlayerTest : public testing::Test {
protected:
    // Frame n runs at n * 0.02 s, so an event at 0.06 belongs to frame 3, which is seen[2].
    static constexpr float kDt = 0.02f;

    // The screen has the size of the canvas, so canvas points are only flipped in y, not scaled.
    ScriptPlayerTest() { input_.SetScreenSize({1080, 1920}); }

    // Parses the text and builds the player, replacing any earlier one. A text that does not parse
    // fails the test with its first error.
    void Play(std::string_view text) {
        std::vector<std::string> errors;
        auto script = Script::Parse(text, "s.json", errors);
        ASSERT_TRUE(script) << errors.front();
        player_.emplace(std::move(*script), input_, hooks_, ads_);
    }

    // Frames 1..n, as the runner drives them; seen[k] is frame k+1, which runs at game time (k+1) * kDt.
    std::vector<Seen> Run(int frames) {
        std::vector<Seen> seen;
        for (int i = 0; i < frames; ++i) {
            // The world's clock still shows the previous frame here, so one step is added to give
            // the time of the frame about to run. The player goes first, because the tick must
            // already find its input. A later call of Run goes on from the time reached.
            player_->Advance(world_.GetTime().UnscaledTime() + static_cast<double>(kDt));
            world_.Tick(kDt);
            seen.push_back({input_.GetMouseButtonDown(), input_.GetMouseButton(), input_.GetMouseButtonUp(),
                            input_.MousePosition()});
        }
        return seen;
    }

    engine::World world_;
    // Refers to a service inside world_, so world_ must be declared before it. The player comes
    // last and is therefore destroyed before everything it was built on.
    engine::Input& input_ = world_.Service<engine::Input>();
    AutomationHooks hooks_;
    AdAnswerQueue ads_;
    std::optional<ScriptPlayer> player_;
};

TEST_F(ScriptPlayerTest, CanvasEventsLandInTheFrameOfTheirTime) {
    Play(R"({"events": [{"t": 0.02, "down": [108, 192]}, {"t": 0.06, "move": [540, 960]}, {"t": 0.1, "up": true}]})");
    const auto seen = Run(6);
    // Canvas y 192 is 1920 - 192 = 1728 on the screen. The release at 0.1 s is due in frame 5,
    // seen[4].
    EXPECT_TRUE(seen[0].down);
    EXPECT_EQ(seen[0].position, glm::vec2(108, 1728));
    EXPECT_TRUE(seen[1].held && !seen[1].down);
    EXPECT_EQ(seen[2].position, glm::vec2(540, 960));
    EXPECT_TRUE(seen[3].held);
    EXPECT_TRUE(seen[4].up);
    EXPECT_FALSE(seen[5].held || seen[5].up);
    EXPECT_TRUE(player_->Finished());
}

// What a recording holds beside the hand-written kinds: a release at a point, a cancel and a resize.
TEST_F(ScriptPlayerTest, RecordedReleasesCancelsAndResizesReachTheInput) {
    Play(R"({"events": [{"t": 0.02, "down": [108, 192]}, {"t": 0.02, "up": [540, 960]},
                        {"t": 0.08, "screen": [540, 960]}, {"t": 0.08, "down": [1080, 0]},
                        {"t": 0.12, "cancel": true}]})");
    // The press and the release share the time 0.02, but in one frame the game could not see the
    // pointer held, so the release moves to frame 2.
    const auto seen = Run(7);
    EXPECT_TRUE(seen[0].down);
    // Released in the next frame, where the release was made.
    EXPECT_TRUE(seen[1].up);
    EXPECT_EQ(seen[1].position, glm::vec2(540, 960));
    EXPECT_EQ(input_.ScreenSize(), glm::vec2(540, 960));
    // Resize and press both fall in frame 4, and the resize comes first: at half scale canvas
    // (1080, 0) is screen (540, 960).
    EXPECT_TRUE(seen[3].down);
    EXPECT_EQ(seen[3].position, glm::vec2(540, 960));
    EXPECT_TRUE(seen[5].up);
    EXPECT_TRUE(input_.CanceledThisFrame() || !seen[6].held);
}

TEST_F(ScriptPlayerTest, AWindowKeepsItsSizeThroughARecordedResize) {
    Play(R"({"events": [{"t": 0.02, "screen": [540, 960]}]})");
    // With resizing off, the recorded size is passed over and the input keeps the size set by the
    // fixture.
    player_->SetResizesScreen(false);
    Run(2);
    EXPECT_EQ(input_.ScreenSize(), glm::vec2(1080, 1920));
}

TEST_F(ScriptPlayerTest, DragInterpolatesThroughTheCameraAndReleasesAfterReachingTheEnd) {
    // A projection simple enough to check by hand: the end point (1, 2) lands on (110, 220).
    hooks_.worldToScreen = [](glm::vec3 w) { return std::optional<glm::vec2>(glm::vec2(100, 200) + 10.0f * glm::vec2(w)); };
    Play(R"({"events": [{"t": 0.1, "drag": {"from": [0, 0], "to": [1, 2], "hold": 0.1}}]})");
    const auto seen = Run(12);
    // The drag is due at 0.1 s, so the first four frames must leave the pointer alone.
    for (int frame = 1; frame <= 4; ++frame) EXPECT_FALSE(seen[size_t(frame - 1)].held) << frame;
    // Frame 5 runs at 0.1 s: the press.
    EXPECT_TRUE(seen[4].down);
    EXPECT_EQ(seen[4].position, glm::vec2(100, 200));
    // Frames 6 to 10: one fifth of the way further each, held.
    for (int step = 1; step <= 5; ++step) {
        // A hold of 0.1 s is five frames, so each moves 2 pixels in x and 4 in y. The end point is
        // reached in frame 10 with the pointer still held.
        const Seen& s = seen[size_t(4 + step)];
        EXPECT_TRUE(s.held && !s.down && !s.up) << step;
        EXPECT_NEAR(s.position.x, 100 + 2.0f * float(step), 1e-3) << step;
        EXPECT_NEAR(s.position.y, 200 + 4.0f * float(step), 1e-3) << step;
    }
    // Frame 11: released at the end point.
    EXPECT_TRUE(seen[10].up);
    EXPECT_EQ(seen[10].position, glm::vec2(110, 220));
    EXPECT_FALSE(seen[11].held || seen[11].up);
    EXPECT_TRUE(player_->Finished());
}

TEST_F(ScriptPlayerTest, APressAfterADragWaitsForTheFrameAfterTheRelease) {
    Play(R"({"events": [{"t": 0.02, "drag": {"from": [0, 0], "to": [1, 0], "hold": 0.02}},
                        {"t": 0.05, "down": [0, 0]}]})");
    // The drag presses in frame 1, reaches its end in frame 2 and lets go in frame 3. The press at
    // 0.05 s would also fall in frame 3, so it is put off to frame 4.
    const auto seen = Run(5);
    EXPECT_TRUE(seen[0].down);  // press
    EXPECT_TRUE(seen[1].held);  // at the end point
    EXPECT_TRUE(seen[2].up && !seen[2].down);
    EXPECT_TRUE(seen[3].down);
}

TEST_F(ScriptPlayerTest, WithoutAProjectionDragsUseTheDefaultView) {
    // Even a hold of 0 takes three frames: press, end point, release. Time 0 means the first
    // frame, as no frame runs at 0 itself.
    Play(R"({"events": [{"t": 0, "drag": {"from": [0, 0], "to": [0, 1], "hold": 0}}]})");
    const auto seen = Run(3);
    EXPECT_EQ(seen[0].position, glm::vec2(540, 960));
    EXPECT_EQ(seen[1].position, DefaultWorldToScreen({0, 1, 0}, {1080, 1920}));
    EXPECT_TRUE(seen[2].up);
}

TEST_F(ScriptPlayerTest, ADragPointOutOfViewFailsAndLetsGo) {
    engine::LogCapture log;
    // Hides the last quarter of the path. The hold of 0.04 s is two frames, which puts x at 0, 0.5
    // and then 1.
    hooks_.worldToScreen = [](glm::vec3 w) -> std::optional<glm::vec2> {
        if (w.x > 0.75f) return std::nullopt;
        return glm::vec2(w) * 100.0f;
    };
    Play(R"({"events": [{"t": 0.02, "drag": {"from": [0, 0], "to": [1, 0], "hold": 0.04}}]})");
    const auto seen = Run(4);
    EXPECT_TRUE(seen[0].down);
    EXPECT_TRUE(seen[1].held);  // x = 0.5
    // The drag is given up with a release, so the pointer does not stay held for the events that
    // follow.
    EXPECT_TRUE(seen[2].up);    // x = 1 is out of view
    EXPECT_EQ(player_->Failures(), 1u);
    EXPECT_TRUE(log.Contains("drag: the world point (1, 0) is not in view of the camera"));
}

TEST_F(ScriptPlayerTest, TapClicksTheCentreOfTheNamedElement) {
    hooks_.locateElement = [](std::string_view name) -> std::optional<glm::vec2> {
        if (name == "PlayButton") return glm::vec2(300, 400);
        return std::nullopt;
    };
    // Both events have the same time; the tap comes first and uses frames 1 and 2 for its press
    // and release.
    Play(R"({"events": [{"t": 0.02, "tap": "PlayButton"}, {"t": 0.02, "down": [0, 0]}]})");
    const auto seen = Run(4);
    EXPECT_TRUE(seen[0].down);
    EXPECT_EQ(seen[0].position, glm::vec2(300, 400));
    EXPECT_TRUE(seen[1].up);
    EXPECT_FALSE(seen[1].down);
    EXPECT_TRUE(seen[2].down);  // the next press waits until the click is over
    EXPECT_EQ(player_->Failures(), 0u);
}

TEST_F(ScriptPlayerTest, TapOnAMissingElementIsAnErrorLine) {
    engine::LogCapture log;
    hooks_.locateElement = [](std::string_view) { return std::optional<glm::vec2>(); };
    Play(R"({"events": [{"t": 0, "tap": "ShopButton"}]})");
    const auto seen = Run(3);
    EXPECT_FALSE(seen[0].down || seen[1].down);
    // One failure and one error line after three frames: the tap is dropped, not tried again.
    EXPECT_EQ(player_->Failures(), 1u);
    EXPECT_TRUE(log.Contains("tap: no interface element named ShopButton"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

TEST_F(ScriptPlayerTest, AdAnswersQueueInScriptOrderAtTheirTime) {
    engine::LogCapture log;
    Play(R"({"events": [{"t": 0, "ad": "fail"}, {"t": 0.1, "ad": "watch"}]})");
    // Only the answer at time 0 is due in frame 1. The second joins in frame 5, and taking from
    // the emptied queue gives no value.
    Run(1);
    EXPECT_EQ(ads_.Size(), 1u);
    Run(5);
    EXPECT_EQ(ads_.Take(), AdAnswer::Fail);
    EXPECT_EQ(ads_.Take(), AdAnswer::Watch);
    EXPECT_EQ(ads_.Take(), std::nullopt);
}

TEST_F(ScriptPlayerTest, AKeyIsDownForTheOneFrameOfItsTimeAndWaitsForNoDrag) {
    Play(R"({"events": [{"t": 0, "drag": {"from": [0, 0], "to": [1, 1], "hold": 0.2}},
                        {"t": 0.04, "key": "Escape"}]})");
    std::vector<bool> escape;
    // One frame at a time, because the input only tells whether the key went down in the latest
    // frame.
    for (int i = 0; i < 4; ++i) {
        Run(1);
        escape.push_back(input_.GetKeyDown(engine::Key::Escape));
    }
    EXPECT_EQ(escape, (std::vector<bool>{false, true, false, false})) << "frame 2 runs at 0.04 s";
    // Four frames reach 0.08 s, well inside the drag's 0.2 s.
    EXPECT_TRUE(input_.GetMouseButton()) << "the drag goes on";
}

}  // namespace
}  // namespace ropeshot
