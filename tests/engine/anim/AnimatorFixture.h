/*
 * Builds the small character that the animator tests play, together with helpers that write
 * tracks, transitions and states in one line each. Before each test a two-layer controller is
 * filled in, checked for problems and given to an animator on the root object. A test then sets
 * parameters, advances the world in fixed steps and compares the bones' local rotations with the
 * expected ones. The clips hold simple angles, so an expected pose can be worked out by hand.
 */
#pragma once

#include <memory>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"

namespace engine::test {

inline glm::quat Euler(float x, float y, float z) {
    return QuatFromEulerDegrees({x, y, z});
}

inline RotationTrack Rotation(std::string bone, std::vector<float> times, std::vector<glm::quat> values) {
    return {std::move(bone), std::move(times), std::move(values)};
}

// A duration of 0 switches without a blend. All the conditions must hold together for the
// transition to be taken.
inline AnimatorTransition When(std::string to, std::vector<AnimatorCondition> conditions,
                               float duration = 0.0f) {
    AnimatorTransition t;
    t.to = std::move(to);
    t.conditions = std::move(conditions);
    t.duration = duration;
    return t;
}

inline AnimatorState State(std::string name, std::string clip,
                           std::vector<AnimatorTransition> transitions = {}) {
    AnimatorState s;
    s.name = std::move(name);
    s.clip = std::move(clip);
    s.transitions = std::move(transitions);
    return s;
}

// A thrower made of parts: Player / Hips / Chest / ArmR, with a base layer (idle, dance, wave) and an
// upper-body layer (aim, throw) masked to the chest and the arm.
class AnimatorFixture : public ::testing::Test {
protected:
    // The order of these members matters: the world is built first, and each object after it names
    // its parent from the line above.
    World world;
    std::unique_ptr<AnimatorController> controller = std::make_unique<AnimatorController>();
    GameObject& player = world.CreateGameObject("Player");
    GameObject& hips = world.CreateGameObject("Hips", &player.transform());
    GameObject& chest = world.CreateGameObject("Chest", &hips.transform());
    GameObject& arm = world.CreateGameObject("ArmR", &chest.transform());
    Animator* animator = nullptr;

    void SetUp() override {
        AnimatorMachine& m = controller->machine;
        // DanceNumber starts at -1, so setting Complete alone does not start the dance, which also
        // asks for 0.
        m.parameters = {{"Aim", AnimatorParameterType::Bool, false, 0},
                        {"Shoot", AnimatorParameterType::Bool, false, 0},
                        {"Complete", AnimatorParameterType::Bool, false, 0},
                        {"DanceNumber", AnimatorParameterType::Int, false, -1},
                        {"Wave", AnimatorParameterType::Trigger, false, 0}};
        // One key makes a constant pose. This clip must stay first in the list, as a test replaces
        // its track by index.
        AnimationClip idle{"Idle", 1.0f, true, {Rotation("ArmR", {0}, {Euler(0, 0, 10)})}, {}};
        // The only clip that moves a bone: it lifts the hips by 0.2, which shows whether positions
        // blend along with rotations.
        AnimationClip dance{"Dance",
                            1.0f,
                            true,
                            {Rotation("ArmR", {0}, {Euler(0, 0, 90)})},
                            {{"Hips", {0}, {glm::vec3(0, 0.2f, 0)}}}};
        AnimationClip wave{
            "Wave", 0.5f, false, {Rotation("ArmR", {0, 0.5f}, {Euler(0, 0, 0), Euler(0, 0, 120)})}, {}};
        AnimationClip aim{
            "Aim",
            1.0f,
            false,
            {Rotation("ArmR", {0}, {Euler(0, 0, -90)}), Rotation("Chest", {0}, {Euler(0, 30, 0)})},
            {}};
        AnimationClip throwing{
            "Throw", 0.3f, false, {Rotation("ArmR", {0, 0.3f}, {Euler(0, 0, -90), Euler(0, 0, 45)})}, {}};
        m.clips = {idle, dance, wave, aim, throwing};

        AnimatorLayer base;
        base.name = "Base";
        base.states = {
            State("Idle", "Idle",
                  {When("Dance",
                        {{"Complete", ConditionMode::If, 0}, {"DanceNumber", ConditionMode::Equals, 0}},
                        0.2f)}),
            State("Dance", "Dance"), State("Wave", "Wave")};
        // No condition is set: the exit time alone ends the wave, at 1.0 times the clip's length,
        // which is 0.5 s.
        AnimatorTransition backToIdle;
        backToIdle.to = "Idle";
        backToIdle.hasExitTime = true;
        backToIdle.exitTime = 1.0f;
        // Index 2 is the Wave state in the list above.
        base.states[2].transitions = {backToIdle};
        base.anyStateTransitions = {When("Wave", {{"Wave", ConditionMode::If, 0}})};

        AnimatorLayer upper;
        upper.name = "Upper";
        // The hips are left out, so this layer cannot move them.
        upper.mask = {"Chest", "ArmR"};
        AnimatorTransition thrown;
        thrown.to = "Empty";
        thrown.hasExitTime = true;
        thrown.exitTime = 1.0f;
        thrown.duration = 0.1f;
        // Empty has no clip, so the base layer shows through while it is current. In Aim the throw
        // is listed before the way back to Empty, and it is the one taken when Shoot is set and
        // Aim cleared in the same frame.
        upper.states = {State("Empty", "", {When("Aim", {{"Aim", ConditionMode::If, 0}})}),
                        State("Aim", "Aim",
                              {When("Throw", {{"Shoot", ConditionMode::If, 0}}),
                               When("Empty", {{"Aim", ConditionMode::IfNot, 0}})}),
                        State("Throw", "Throw", {thrown})};
        // Tests address the layers by these positions: 0 is the base and 1 the upper body.
        m.layers = {base, upper};
        // A fatal failure here keeps the test body from running with a null animator.
        ASSERT_THAT(m.Problems(), ::testing::IsEmpty());

        animator = &player.AddComponent<Animator>();
        animator->SetController(controller.get());
    }

    // A frame is 0.02 s, so 5 frames make 0.1 s and 50 make a second.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.Tick(0.02f);
    }
    // The angle in degrees between two rotations. A quaternion and its negative are the same
    // rotation, hence the absolute value; the minimum keeps a dot product rounded to just above 1
    // from making acos return NaN.
    static float AngleBetween(const glm::quat& a, const glm::quat& b) {
        return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
    }
    // The tolerance is in degrees. Near equality acos magnifies rounding: a dot product one float
    // step below 1 already reads as about 0.04 degrees, so a much tighter limit would fail on
    // equal poses.
    void ExpectRotation(const GameObject& bone, const glm::quat& expected, const char* what) {
        EXPECT_LT(AngleBetween(bone.transform().LocalRotation(), expected), 0.05f) << what;
    }
};

}  // namespace engine::test
