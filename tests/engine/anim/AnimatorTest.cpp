/*
 * Plays the fixture's two-layer character frame by frame and checks states and bone angles. Each
 * test sets parameters or calls the animator, advances a counted number of 0.02 s frames, and
 * works out the expected pose from the clips' keys. The counts matter: a transition started by a
 * condition uses one frame to begin, and its blend is measured from there. Warnings are read from
 * a log capture that is set up before the calls that cause them.
 */
#include "AnimatorFixture.h"
#include "engine/core/Log.h"

namespace engine::test {
namespace {

class AnimatorPlay : public AnimatorFixture {};

TEST_F(AnimatorPlay, BoolParametersSwitchTheUpperLayer) {
    Frames(1);
    EXPECT_TRUE(animator->IsInState("Idle", 0));
    EXPECT_TRUE(animator->IsInState("Empty", 1));
    ExpectRotation(arm, Euler(0, 0, 10), "idle arm");
    // Neither the idle clip nor the empty upper state has a track for the chest, so it keeps its
    // bound rotation.
    ExpectRotation(chest, glm::quat(1, 0, 0, 0), "chest untouched");

    animator->SetBool("Aim", true);
    Frames(1);
    EXPECT_TRUE(animator->IsInState("Aim", 1));
    ExpectRotation(arm, Euler(0, 0, -90), "aiming arm over the idle one");
    ExpectRotation(chest, Euler(0, 30, 0), "aiming chest");

    animator->SetBool("Aim", false);
    Frames(1);
    EXPECT_TRUE(animator->IsInState("Empty", 1));
    ExpectRotation(arm, Euler(0, 0, 10), "arm back to idle");
    // No clip turns the chest any more, so the animator itself must put the bound rotation back.
    ExpectRotation(chest, glm::quat(1, 0, 0, 0), "chest back to where it was bound");
}

TEST_F(AnimatorPlay, LayerWeightBlendsOverTheBase) {
    animator->SetBool("Aim", true);
    Frames(1);
    animator->SetLayerWeight(1, 0.5f);
    Frames(1);
    // Half way from 10 to -90 degrees is -40 for the arm. The chest has no base track, so it
    // blends from its bound rotation to 15 degrees.
    ExpectRotation(arm, glm::slerp(Euler(0, 0, 10), Euler(0, 0, -90), 0.5f), "half weight");
    ExpectRotation(chest, glm::slerp(glm::quat(1, 0, 0, 0), Euler(0, 30, 0), 0.5f), "half weight over rest");
    animator->SetLayerWeight(1, 0.0f);
    Frames(1);
    ExpectRotation(arm, Euler(0, 0, 10), "layer off");
    animator->SetLayerWeight(0, 0.0f);  // the base layer always plays in full
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(0), 1.0f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.0f);
    EXPECT_EQ(animator->GetLayerIndex("Upper"), 1);
}

TEST_F(AnimatorPlay, IntegerAndBoolConditionsTogetherThenCrossFade) {
    animator->SetBool("Complete", true);
    animator->SetInteger("DanceNumber", 1);
    // Complete holds but DanceNumber is 1, not 0, and one condition out of two is not enough.
    Frames(3);
    EXPECT_TRUE(animator->IsInState("Idle"));
    animator->SetInteger("DanceNumber", 0);
    // This frame only starts the blend; its 0.2 s are counted in the ten frames that follow.
    Frames(1);
    EXPECT_TRUE(animator->IsInTransition());
    Frames(5);  // 0.1 of the 0.2 s blend
    ExpectRotation(arm, glm::slerp(Euler(0, 0, 10), Euler(0, 0, 90), 0.5f), "half way through the blend");
    EXPECT_NEAR(hips.transform().LocalPosition().y, 0.1f, 1e-4f);  // from the bound pose to the dance's
    Frames(5);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_TRUE(animator->IsInState("Dance"));
    ExpectRotation(arm, Euler(0, 0, 90), "dancing");
    EXPECT_NEAR(hips.transform().LocalPosition().y, 0.2f, 1e-5f);
}

TEST_F(AnimatorPlay, TriggersFireOnceAndCanBeReset) {
    animator->SetTrigger("Wave");
    // The trigger is cleared before a frame has seen it, so the wave never starts.
    animator->ResetTrigger("Wave");
    Frames(2);
    EXPECT_TRUE(animator->IsInState("Idle"));

    animator->SetTrigger("Wave");
    EXPECT_TRUE(animator->GetBool("Wave"));
    Frames(1);
    EXPECT_TRUE(animator->IsInState("Wave"));
    EXPECT_FALSE(animator->GetBool("Wave"));  // consumed
    // The wave clip: 0 to 120 degrees over 0.5 s, sampled between keys.
    Frames(10);
    // Ten frames after entry make 0.2 s of the clip's 0.5 s, a share of 0.4, or 48 degrees.
    ExpectRotation(arm, glm::slerp(Euler(0, 0, 0), Euler(0, 0, 120), 0.4f), "keys interpolated");
    // Exit time 1 leaves at the clip's end, blending back to idle.
    Frames(14);
    EXPECT_TRUE(animator->IsInState("Wave"));
    EXPECT_FALSE(animator->IsInTransition());
    Frames(1);
    EXPECT_TRUE(animator->IsInTransition());
    Frames(5);
    EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(AnimatorPlay, ThrowPlaysThroughAndBlendsOut) {
    animator->SetBool("Aim", true);
    Frames(1);
    animator->SetBool("Shoot", true);
    // Both ways out of Aim now hold, and the throw wins because it is listed first.
    animator->SetBool("Aim", false);
    Frames(1);
    EXPECT_TRUE(animator->IsInState("Throw", 1));
    animator->SetBool("Shoot", false);
    Frames(14);
    EXPECT_TRUE(animator->IsInState("Throw", 1));
    EXPECT_NEAR(animator->NormalizedTime(1), 14 * 0.02f / 0.3f, 1e-4f);
    // The clip's 0.3 s are 15 frames, a sum that may round to either side. A sixteenth frame is
    // past the end in both cases, and the six frames after it outlast the 0.1 s blend.
    Frames(2);
    EXPECT_TRUE(animator->IsInTransition(1));
    Frames(6);
    EXPECT_TRUE(animator->IsInState("Empty", 1));
    ExpectRotation(arm, Euler(0, 0, 10), "arm back on the base layer");
}

TEST_F(AnimatorPlay, PlayJumpsAndCrossFadeBlends) {
    animator->Play("Dance");
    Frames(1);
    ExpectRotation(arm, Euler(0, 0, 90), "played");
    animator->CrossFade("Idle", 0.2f);
    // A cross-fade asked for by a call needs no frame to start: five frames are already half of
    // its 0.2 s, which puts the arm at 50 degrees.
    Frames(5);
    ExpectRotation(arm, glm::slerp(Euler(0, 0, 90), Euler(0, 0, 10), 0.5f), "cross-fading");
}

TEST_F(AnimatorPlay, MisuseIsReportedOnceAndIgnored) {
    LogCapture log;
    animator->SetBool("Aiming", true);
    animator->SetBool("Aiming", true);
    animator->SetBool("DanceNumber", true);
    EXPECT_EQ(animator->GetInteger("DanceNumber"), -1);
    animator->Play("Nowhere");
    // Four bad calls give three warnings, because the repeated one for "Aiming" is reported once.
    EXPECT_EQ(log.Count(LogLevel::Warning), 3u);
    EXPECT_TRUE(log.Contains("SetBool(\"Aiming\"): no such parameter"));
    EXPECT_TRUE(log.Contains("of another kind"));
    Frames(1);
    EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(AnimatorPlay, MissingBonesAreSkippedWithOneWarning) {
    LogCapture log;
    GameObject& other = world.CreateGameObject("Scarecrow");
    // This character has an arm but no hips or chest, though the shared controller's clips name
    // all three.
    GameObject& otherArm = world.CreateGameObject("ArmR", &other.transform());
    auto& second = other.AddComponent<Animator>();
    second.SetController(controller.get());
    Frames(2);
    ExpectRotation(otherArm, Euler(0, 0, 10), "found bones still animate");
    EXPECT_TRUE(log.Contains("no bone \"Hips\""));
    EXPECT_TRUE(log.Contains("no bone \"Chest\""));
}

TEST_F(AnimatorPlay, LoopingClipsWrapAndOnlyEnabledAnimatorsStep) {
    controller->machine.clips[0].rotations[0] =
        Rotation("ArmR", {0, 0.5f, 1.0f}, {Euler(0, 0, 0), Euler(0, 0, 40), Euler(0, 0, 0)});
    // The animator was given the controller before the track was replaced, so it has to bind
    // again.
    animator->Rebind();
    Frames(60);  // 1.2 s: 0.2 s into the second loop
    // 0.2 s into a rise of 40 degrees over 0.5 s is 16 degrees. A frame too many or too few would
    // be 1.6 degrees off, far outside the tolerance.
    ExpectRotation(arm, Euler(0, 0, 16), "wrapped");
    animator->SetEnabled(false);
    Frames(5);
    ExpectRotation(arm, Euler(0, 0, 16), "disabled animator holds the pose");
}

}  // namespace
}  // namespace engine::test
