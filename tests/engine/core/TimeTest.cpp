/*
 * Drives a world with chosen frame times and checks how many fixed steps each frame runs and which
 * delta time the hooks see. A component stores the delta it reads in every hook, so the length of
 * its fixed list also serves as the step counter. Time scale is set before the frames under test,
 * and the clock's running totals are compared with sums worked out by hand.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/core/TypeDefinition.h"

namespace engine::test {
namespace {

// Records what the clock says inside each kind of hook.
class ClockReader : public Component {
    ENGINE_TYPE(ClockReader, Component)
public:
    std::vector<float> fixedDeltas, updateDeltas;
    void FixedUpdate() override { fixedDeltas.push_back(world().GetTime().DeltaTime()); }
    void Update() override { updateDeltas.push_back(world().GetTime().DeltaTime()); }
};
ENGINE_DEFINE_TYPE(ClockReader)

TEST(Time, FixedStepsPerFrameFollowTheAccumulatedScaledTime) {
    struct Row {
        const char* name;
        float timeScale;
        std::vector<float> frames;
        std::vector<int> steps;
    };
    // With 0.05, 0.01, 0.01 the first frame runs two steps (0.04) and carries 0.01, the second
    // reaches 0.02 and runs one, the third leaves 0.01 waiting. A 1 s frame is cut to 0.333 s,
    // which holds 16 steps of 0.02.
    const std::vector<Row> rows = {
        {"one step per 0.02 s frame", 1, {0.02f, 0.02f, 0.02f}, {1, 1, 1}},
        {"0.05 s: two steps, 0.01 s carried", 1, {0.05f, 0.01f, 0.01f}, {2, 1, 0}},
        {"short frames add up", 1, {0.01f, 0.01f, 0.015f, 0.005f}, {0, 1, 0, 1}},
        {"a long frame is clamped to 1/3 s", 1, {1.0f, 0.0f}, {16, 0}},
        {"a negative frame counts as none", 1, {-1.0f, 0.02f}, {0, 1}},
        {"time scale 0.5 halves the steps", 0.5f, {0.02f, 0.02f, 0.04f}, {0, 1, 1}},
        {"time scale 0 stops them", 0, {0.02f, 0.02f}, {0, 0}},
        {"fifty frames at 50 fps are fifty steps", 1, std::vector<float>(50, 0.02f), std::vector<int>(50, 1)},
        {"sixty frames at 60 fps are fifty steps", 1, std::vector<float>(60, 1.0f / 60.0f), {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        World w;
        auto& reader = w.CreateGameObject("R").AddComponent<ClockReader>();
        w.GetTime().SetTimeScale(row.timeScale);
        w.Tick(0);  // Start runs first, so every later frame counts
        std::vector<int> steps;
        for (float dt : row.frames) {
            const size_t before = reader.fixedDeltas.size();
            w.Tick(dt);
            steps.push_back(static_cast<int>(reader.fixedDeltas.size() - before));
        }
        // An empty steps list means the row fixes only the total, not how the steps fall on the
        // frames.
        if (row.steps.empty()) {
            EXPECT_EQ(reader.fixedDeltas.size(), 50u);
        } else {
            EXPECT_EQ(steps, row.steps);
        }
    }
}

TEST_F(WorldTest, DeltaTimeIsTheFixedStepInsideFixedUpdateAndTheScaledFrameElsewhere) {
    auto& reader = world.CreateGameObject("R").AddComponent<ClockReader>();
    world.GetTime().SetTimeScale(0.5f);
    world.Tick(0.08f);
    world.Tick(1.0f);
    // 0.08 * 0.5 = 0.04 gives 2 steps. The 1 s frame is clamped to 1/3 before scaling, so 0.1667
    // gives 8 more; scaling first would have let 1/3 through.
    EXPECT_EQ(reader.fixedDeltas, std::vector<float>(2 + 8, 0.02f));
    EXPECT_EQ(reader.updateDeltas, (std::vector<float>{0.04f, 0.5f / 3.0f}));
    const Time& t = world.GetTime();
    EXPECT_FLOAT_EQ(t.UnscaledDeltaTime(), 1.0f / 3.0f);
    EXPECT_NEAR(t.TimeSeconds(), 0.04 + 0.5 / 3.0, 1e-6);
    EXPECT_NEAR(t.UnscaledTime(), 0.08 + 1.0 / 3.0, 1e-6);
    EXPECT_NEAR(t.FixedTime(), 10 * 0.02, 1e-6);
    EXPECT_EQ(t.FrameCount(), 2u);
    EXPECT_FALSE(t.InFixedStep());
}

}  // namespace
}  // namespace engine::test
