/*
 * Checks props that move, turn or carry others: movers that travel between two ends, movers that
 * turn back on contact, rotators, teleports and a part that faces along a body's velocity. Most
 * tests set up one prop, run the world of PropScene to chosen times and compare position, progress
 * or direction with values worked out from speed and time. Cases that share a test destroy their
 * objects before the next one, so that leftovers can't collide with it. The last two tests cover
 * wrong settings, first in a running world and then in a level file.
 */
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "PropScene.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RegisterPhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "game/base/Constants.h"
#include "game/props/LookAt.h"
#include "game/props/Mover.h"
#include "game/props/MoverRebound.h"
#include "game/props/PropsTypes.h"
#include "game/props/Rotator.h"
#include "game/props/Teleport.h"

namespace game::test {
namespace {

using ::testing::ElementsAre;
using Layers = Constants::GameConst;

class MovingObstaclesTest : public PropScene {
protected:
    // A box with a solid collider and a mover set up by `set` before it wakes.
    template <typename T, typename Set>
    T& Moving(const char* name, const glm::vec3& at, const glm::vec3& size, Set set) {
        // The mover wakes when the scope closes, after `set` has run, so it reads the configured
        // values and not its defaults. The reference returned is good until the object is
        // destroyed.
        engine::World::ConstructionScope scope(world_);
        engine::GameObject& go = Box(name, at, size);
        T& mover = go.AddComponent<T>();
        set(mover);
        return mover;
    }
};

// The timing of the Part's example: wait 1 s, pauses of 2 s, trips of 3 s, so out from 3 s to 6 s and back
// from 8 s to 11 s (each a frame late, as the first moving frame is the arrival at the near end).
TEST_F(MovingObstaclesTest, AMoverWaitsThenTravelsOutAndBackWithPausesAtTheEnds) {
    Mover& mover = Moving<Mover>("Slider", {1, 2, 0}, {0.5f, 0.5f, 0.5f}, [](Mover& m) {
        m.offset = 3.0f;
        m.executionTime = 3.0f;
        m.startDuration = 1.0f;
        m.duration = 2.0f;
    });
    Frames(1);
    // Taken after the first frame, so the sample times count from the moment the mover has
    // started.
    const double start = Now();
    struct Sample {
        double t;
        float progress;
    };
    // At 4.5 s the trip that began at 3.02 s is 1.48 s old, and 1.48 / 3 gives 0.49. The tolerance
    // of 0.025 equals 0.075 s of travel, a few frames.
    const Sample samples[] = {{0.9, 0.0f},  {2.9, 0.0f},  {3.5, 0.16f}, {4.5, 0.49f}, {5.95, 0.98f},
                              {6.1, 1.0f},  {7.9, 1.0f},  {9.5, 0.49f}, {10.95, 0.02f}, {11.1, 0.0f}, {12.9, 0.0f}};
    for (const Sample& s : samples) {
        RunUntil(start + s.t);
        EXPECT_NEAR(mover.Progress(), s.progress, 0.025f) << "at " << s.t << " s";
        // Ties the position to the progress: at 0.49 the box stands at 1 + 3 * 0.49 = 2.47.
        EXPECT_NEAR(mover.transform().Position().x, 1.0f + 3.0f * mover.Progress(), 1e-4f);
    }
    EXPECT_EQ(mover.OrigPos(), glm::vec3(1, 2, 0));
    EXPECT_EQ(mover.EndPos(), glm::vec3(4, 2, 0));
    // Back at 11 s plus a pause of 2 s makes 13 s, so by now the next trip has begun.
    RunUntil(start + 13.1);
    EXPECT_TRUE(mover.MoveForward()) << "heading out again";
}

TEST_F(MovingObstaclesTest, TheFarEndLiesOffsetAlongTheWorldAxis) {
    struct Case {
        Axis axis;
        float offset;
        glm::vec3 end;
    };
    // The offset keeps its sign and is added to one coordinate of the start (1, 1, 0): -2.5 along
    // Y gives 1 - 2.5 = -1.5, and the other two stay as they are.
    for (const Case& c : {Case{Axis::X, 2.0f, {3, 1, 0}}, Case{Axis::X, -1.5f, {-0.5f, 1, 0}},
                          Case{Axis::Y, -2.5f, {1, -1.5f, 0}}, Case{Axis::Y, 4.0f, {1, 5, 0}}}) {
        Mover& mover = Moving<Mover>("Slider", {1, 1, 0}, {0.2f, 0.2f, 0.2f}, [&](Mover& m) {
            m.axis = c.axis;
            m.offset = c.offset;
            m.executionTime = 0.5f;
            m.duration = 0.4f;
        });
        // A pause comes before the first trip too: the box leaves at about 0.4 s and arrives at
        // 0.9 s. 50 frames make 1 s, which falls within the next pause of 0.4 s.
        Frames(50);
        EXPECT_EQ(mover.EndPos(), c.end);
        EXPECT_FLOAT_EQ(mover.Progress(), 1.0f);
        EXPECT_NEAR(glm::distance(mover.transform().Position(), c.end), 0.0f, 1e-4f) << "pausing at the far end";
        // The next case starts at the same place and would meet this box.
        world_.DestroyImmediate(mover.gameObject());
    }
}

TEST_F(MovingObstaclesTest, AReboundMoverStartingInTheCentreFirstHeadsForTheStart) {
    MoverRebound& mover = Moving<MoverRebound>("Rebounder", {0, 0, 0}, {0.2f, 0.2f, 0.2f}, [](MoverRebound& m) {
        m.offset = 4.0f;
        m.executionTime = 2.0f;
        // Long enough for the mover to be still pausing at the start when the last lines look at
        // it.
        m.duration = 5.0f;
        m.startInCenter = true;
    });
    Frames(1);
    // With an offset of 4 the centre is at x = 2, progress 0.5, and the mover is placed there
    // before it moves.
    EXPECT_EQ(mover.transform().Position(), glm::vec3(2, 0, 0));
    EXPECT_FLOAT_EQ(mover.Progress(), 0.5f);
    // 4 units in 2 s are 2 units a second, so 0.5 s takes it from 2 to 1. No pause comes before
    // this first half trip.
    Frames(25);
    EXPECT_NEAR(mover.transform().Position().x, 1.0f, 0.05f) << "half-way back to the start after 0.5 s";
    // Another 0.8 s is more than the 0.5 s still needed to reach the start. The direction has
    // already flipped there, although the pause is still running.
    Frames(40);
    EXPECT_EQ(mover.transform().Position(), glm::vec3(0, 0, 0));
    EXPECT_TRUE(mover.MoveForward());
}

// Contacts with a rebound layer turn the mover at most once every 0.5 s of engine time; others never do.
TEST_F(MovingObstaclesTest, ReboundContactsTurnTheMoverAtMostEveryHalfSecond) {
    MoverRebound& mover = Moving<MoverRebound>("Rebounder", {0, 0, 0}, {0.2f, 0.2f, 0.2f}, [](MoverRebound& m) {
        // At 1 unit a second the far end is out of reach during the test, so no turn can come from
        // arriving there. The boxes 5 units away are not touched either; the contacts come from
        // the calls below.
        m.offset = 100.0f;
        m.executionTime = 100.0f;
        m.reboundCheckLayer = engine::LayerMask::Of({Layers::LAYER_WOOD_ID});
    });
    engine::GameObject& wood = Box("Wood", {5, 0, 0}, {1, 1, 1}, Layers::LAYER_WOOD_ID);
    engine::GameObject& rock = Box("Rock", {-5, 0, 0}, {1, 1, 1}, Layers::LAYER_ROCK_ID);
    RunUntil(1.0);
    const bool forward = mover.MoveForward();
    std::vector<bool> turned;
    // The wait runs from the last turn, not from the last contact. 1.6 turns the mover as it is
    // 0.6 s after the turn at 1.0, although contacts at 1.3 and 1.45 came in between; 1.65 is
    // again too soon, and 2.2 is 0.6 s after 1.6.
    for (const auto& [t, other] : std::vector<std::pair<double, engine::GameObject*>>{
             {1.0, &wood}, {1.3, &wood}, {1.45, &rock}, {1.6, &wood}, {1.65, &wood}, {2.2, &wood}}) {
        RunUntil(t);
        const bool before = mover.MoveForward();
        mover.OnTriggerEnter(*other->GetComponent<engine::Collider>());
        turned.push_back(mover.MoveForward() != before);
    }
    EXPECT_THAT(turned, ElementsAre(true, false, false, true, false, true));
    // Three turns are an odd number, so the mover ends up facing the other way.
    EXPECT_NE(mover.MoveForward(), forward);
}

// The real thing: a rebounder with a trigger a little larger than its block, heading for a far end beyond a
// wall, turns at the wall and comes back.
TEST_F(MovingObstaclesTest, AReboundMoverTurnsAtAWallItsTriggerMeets) {
    MoverRebound& mover = Moving<MoverRebound>("Rebounder", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, [](MoverRebound& m) {
        m.offset = 10.0f;
        m.executionTime = 2.0f;
        m.startDuration = 0.6f;
        // The trip starts after 0.6 + 0.3 = 0.9 s at 5 units a second. Turned at about 1.4 s, the
        // mover is back by about 1.9 s and pauses for 0.3 s, so the 2 s of the loop end within
        // that pause.
        m.duration = 0.3f;
        m.reboundCheckLayer = engine::LayerMask::Of({0});
    });
    auto& sensor = mover.gameObject().AddComponent<engine::BoxCollider>();
    // The trigger reaches 0.35 ahead of the centre and the wall's face is at 2.8, so they meet
    // with the mover at about 2.45, between the two bounds checked below.
    sensor.SetSize({0.7f, 0.7f, 0.7f});
    sensor.SetIsTrigger(true);
    Box("Wall", {3, 0, 0}, {0.4f, 2, 2});
    float farthest = 0;
    for (int i = 0; i < 100; ++i) {
        Frames(1);
        farthest = std::max(farthest, mover.transform().Position().x);
    }
    EXPECT_LT(farthest, 3.0f);
    EXPECT_GT(farthest, 2.0f);
    EXPECT_LT(mover.transform().Position().x, 0.01f) << "back at the start, pausing";
    EXPECT_TRUE(mover.MoveForward());
}

TEST_F(MovingObstaclesTest, MoversAndRotatorsWithCollidersMoveAsKinematicBodies) {
    Mover& mover = Moving<Mover>("Slider", {0, 0, 0}, {1, 1, 1}, [](Mover& m) {
        m.offset = 3.0f;
        m.executionTime = 1.0f;
    });
    // Neither object is given a body here, so any body found on it comes from the mover or the
    // rotator.
    Rotator& rotator = Moving<Rotator>("Bar", {0, 5, 0}, {3, 0.2f, 0.2f}, [](Rotator& r) { r.speed = 2.0f; });
    for (const engine::Component* c : {static_cast<const engine::Component*>(&mover), static_cast<const engine::Component*>(&rotator)}) {
        const auto* body = c->GetComponent<engine::Rigidbody>();
        ASSERT_NE(body, nullptr) << c->gameObject().Name();
        EXPECT_TRUE(body->IsKinematic());
    }
    // Something in the slider's way is pushed, not passed through.
    engine::GameObject& crate = Box("Crate", {1.5f, 0, 0}, {0.5f, 0.5f, 0.5f});
    auto& crateBody = crate.AddComponent<engine::Rigidbody>();
    // Without gravity the crate stays in the slider's path until it is pushed.
    crateBody.SetUseGravity(false);
    Frames(75);
    // At the far end the slider's front is at 3.5, which puts the centre of a pushed crate at
    // about 3.75. The bound of 3.4 leaves some slack.
    EXPECT_GT(crate.transform().Position().x, 3.4f);
    // An object without colliders gets no body.
    Mover& bare = Moving<Mover>("Bare", {0, 9, 0}, {1, 1, 1}, [](Mover& m) { m.executionTime = 1.0f; });
    world_.DestroyImmediate(*bare.GetComponent<engine::BoxCollider>());
    engine::GameObject& empty = world_.CreateGameObject("Empty");
    empty.AddComponent<Rotator>();
    EXPECT_EQ(empty.GetComponent<engine::Rigidbody>(), nullptr);
}

// A wall moving fast (6.7 units a second, nearly half its thickness in a fixed step, without pauses), met by
// a projectile at 30 units a second at every phase of its motion, towards it or away along x, or across it
// along y: the projectile never comes out on the far side, not even when it rides on the wall's face and the
// wall turns towards it.
TEST_F(MovingObstaclesTest, AFastMoverNeverLetsAProjectileThrough) {
    for (const Axis axis : {Axis::X, Axis::Y}) {
        // Each phase starts the shot two frames, 0.04 s, later. The twelve of them spread over
        // most of the 0.6 s the wall needs to go out and back.
        for (int phase = 0; phase < 12; ++phase) {
            SCOPED_TRACE(testing::Message() << (axis == Axis::X ? "X" : "Y") << " phase " << phase);
            // Along y the wall is tall enough to cover the projectile's line wherever it is.
            const glm::vec3 size = axis == Axis::X ? glm::vec3(0.3f, 1.0f, 1.0f) : glm::vec3(0.3f, 6.0f, 1.0f);
            Mover& wall = Moving<Mover>("Wall", {0, 0, 0}, size, [&](Mover& m) {
                m.axis = axis;
                // Along x the wall first heads towards the shot, so the two speeds add up when
                // they meet.
                m.offset = axis == Axis::X ? -2.0f : 2.0f;
                m.executionTime = 0.3f;
            });
            Frames(2 + 2 * phase);
            // At 30 units a second the shot covers 0.6 in a fixed step, twice the wall's
            // thickness, so a test of positions at the end of each step could miss the wall. Along
            // y its line is y = 1, which the wall covers at both ends: it spans -3 to 3 at one and
            // -1 to 5 at the other.
            engine::Rigidbody& shot = Throw({-5, axis == Axis::X ? 0.0f : 1.0f, 0}, {30, 0, 0}, Layers::LAYER_AMMUNATION_ID);
            for (int i = 0; i < 25; ++i) {
                Frames(1);
                // Compared after each frame and with the wall's present position, since the wall
                // may be retreating or pushing the shot back.
                EXPECT_LT(shot.transform().Position().x, wall.transform().Position().x);
            }
            world_.DestroyImmediate(shot.gameObject());
            world_.DestroyImmediate(wall.gameObject());
        }
    }
}

TEST_F(MovingObstaclesTest, ARotatorTurnsByItsSpeedEveryFrame) {
    Rotator& rotator = Moving<Rotator>("Bar", {0, 0, 0}, {1, 0.1f, 0.1f}, [](Rotator& r) { r.speed = 2.0f; });
    // Ticks by hand, because the frame length is what this test varies.
    for (int i = 0; i < 60; ++i) world_.Tick(1.0f / 60.0f);
    EXPECT_NEAR(rotator.transform().EulerAngles().z, 120.0f, 0.01f) << "120 degrees a second at 60 frames a second";
    // Ten frames of 0.1 s also last one second, but add 10 * 2 = 20 degrees. A speed per second
    // would have added another 120.
    for (int i = 0; i < 10; ++i) world_.Tick(0.1f);
    EXPECT_NEAR(rotator.transform().EulerAngles().z, 140.0f, 0.01f) << "per frame, whatever the frame's length";
}

class TeleportTest : public PropScene {
protected:
    TeleportTest() {
        // The teleport wakes with both its ends already set.
        engine::World::ConstructionScope scope(world_);
        engine::GameObject& entrance = Box("Entrance", {0, 0, 0}, {0.6f, 1.5f, 1.5f}, 0, true);
        exit_ = &world_.CreateGameObject("Exit");
        // Three units higher than the entrance, so y alone tells whether a body was carried (3) or
        // flew straight on (0).
        exit_->transform().SetPosition({6, 3, 0});
        teleport_ = &entrance.AddComponent<Teleport>();
        teleport_->input = &entrance;
        teleport_->output = exit_;
    }
    engine::GameObject* exit_ = nullptr;
    Teleport* teleport_ = nullptr;
};

TEST_F(TeleportTest, ProjectilesBombsAndHostagesComeOutAtTheExitAsFastAsTheyWentIn) {
    struct Case {
        int layer;
        bool carried;
    };
    for (const Case& c : {Case{Layers::LAYER_AMMUNATION_ID, true}, Case{Layers::LAYER_BOMB_ID, true},
                          Case{Layers::LAYER_HOSTAGE_ID, true}, Case{Layers::LAYER_ROPE_ID, false},
                          Case{Layers::LAYER_WOOD_ID, false}, Case{0, false}}) {
        SCOPED_TRACE(c.layer);
        engine::Rigidbody& shot = Throw({-2, 0, 0}, {20, 0, 0}, c.layer);
        // 10 frames are 0.2 s, or 4 units at this speed. A body that is not carried ends near x =
        // 2, while a carried one covers what is left of the way beyond the exit at 6.
        Frames(10);
        const glm::vec3 at = shot.transform().Position();
        if (c.carried) {
            EXPECT_NEAR(at.y, 3.0f, 1e-4f);
            EXPECT_GT(at.x, 6.0f);
            EXPECT_LT(at.x, 9.0f);
        } else {
            EXPECT_NEAR(at.y, 0.0f, 1e-4f);
            EXPECT_GT(at.x, 1.5f) << "passed through";
        }
        // Compares the whole vector, so the direction has to survive the jump as well as the
        // speed.
        EXPECT_NEAR(glm::distance(shot.Velocity(), glm::vec3(20, 0, 0)), 0.0f, 1e-3f);
        world_.DestroyImmediate(shot.gameObject());
    }
}

// A limb that reaches the entrance first takes the whole figure, its parent body on the same layer, along.
TEST_F(TeleportTest, AHostageGoesThroughWholeWhicheverPartEntersFirst) {
    engine::Rigidbody& body = Throw({-2, 0, 0}, {10, 0, 0}, Layers::LAYER_HOSTAGE_ID);
    engine::GameObject& arm = world_.CreateGameObject("Arm", &body.transform());
    arm.SetLayer(Layers::LAYER_HOSTAGE_ID);
    // The arm is 0.6 ahead in the direction of flight and so meets the entrance before the body
    // does.
    arm.transform().SetLocalPosition({0.6f, 0, 0});
    auto& armBody = arm.AddComponent<engine::Rigidbody>();
    armBody.SetUseGravity(false);
    arm.AddComponent<engine::BoxCollider>().SetSize({0.1f, 0.1f, 0.1f});
    // The arm has a body of its own, so it needs the same velocity to keep its place in front.
    armBody.SetVelocity({10, 0, 0});
    Frames(12);
    EXPECT_NEAR(body.transform().Position().y, 3.0f, 1e-3f);
    EXPECT_NEAR(arm.transform().Position().y, 3.0f, 1e-3f);
    // The gap of 0.6 has to survive the jump: the figure moves as a whole, and its parts are not
    // gathered at one point of the exit.
    EXPECT_NEAR(arm.transform().Position().x - body.transform().Position().x, 0.6f, 0.05f);
}

TEST_F(TeleportTest, ATeleportWithoutAnExitSaysSoOnceAndLetsEverythingPass) {
    // Cleared before the first frame. Both the idle frames and the shot's entry could bring up the
    // message, yet one error is allowed in all.
    teleport_->output = nullptr;
    Frames(3);
    engine::Rigidbody& shot = Throw({-2, 0, 0}, {20, 0, 0}, Layers::LAYER_AMMUNATION_ID);
    Frames(20);
    EXPECT_NEAR(shot.transform().Position().y, 0.0f, 1e-4f);
    EXPECT_GT(shot.transform().Position().x, 4.0f);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log_.Contains("Teleport on \"Entrance\": output is not set"));
}

TEST_F(MovingObstaclesTest, LookAtFacesAlongTheBodysVelocity) {
    engine::Rigidbody& body = Throw({0, 0, 0}, {3, 3, 0}, Layers::LAYER_BOMB_ID);
    engine::GameObject& look = world_.CreateGameObject("Look", &body.transform());
    auto& lookAt = look.AddComponent<LookAt>();
    lookAt.rigidbody = &body;
    Frames(1);
    const glm::vec3 along = glm::normalize(glm::vec3(1, 1, 0));
    EXPECT_NEAR(glm::distance(look.transform().Forward(), along), 0.0f, 1e-3f);
    lookAt.invert = true;
    Frames(1);
    EXPECT_NEAR(glm::distance(look.transform().Forward(), -along), 0.0f, 1e-3f);
    // Standing still, or without a body, it keeps the way it faces.
    body.SetVelocity({0, 0, 0});
    Frames(1);
    EXPECT_NEAR(glm::distance(look.transform().Forward(), -along), 0.0f, 1e-3f);
    lookAt.rigidbody = nullptr;
    // The body moves again, this time along y. A look that still followed it would turn away.
    body.SetVelocity({0, 5, 0});
    Frames(1);
    EXPECT_NEAR(glm::distance(look.transform().Forward(), -along), 0.0f, 1e-3f);
}

TEST_F(MovingObstaclesTest, AMoverWithoutATripTimeSaysSoOnceAndStaysPut) {
    // NaN is in the list because it compares false with everything: a check written as "at most 0"
    // would let it pass.
    for (const float time : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(time);
        const size_t before = log_.Count(engine::LogLevel::Error);
        MoverRebound& mover = Moving<MoverRebound>("Stuck", {0, 0, 0}, {1, 1, 1}, [&](MoverRebound& m) {
            m.offset = 2.0f;
            m.executionTime = time;
            // A working mover would be placed at x = 1, the centre, so staying at 0 shows that not
            // even the placement was done.
            m.startInCenter = true;
        });
        Frames(100);
        EXPECT_EQ(mover.transform().Position(), glm::vec3(0, 0, 0));
        // Counted against the number before this case, as errors of earlier cases stay in the log.
        // The text check below can't tell the cases apart.
        EXPECT_EQ(log_.Count(engine::LogLevel::Error), before + 1);
        EXPECT_TRUE(log_.Contains("MoverRebound on \"Stuck\": executionTime must be above 0"));
        world_.DestroyImmediate(mover.gameObject());
    }
}

// What a level file alone shows: the loader fails it, naming the place of each fault.
TEST_F(MovingObstaclesTest, TheFileCheckCatchesMoversWithoutATripTimeAndTeleportsWithoutAnExit) {
    // The loader has to know Mover, Teleport and MoverRebound by name before it can check their
    // fields.
    engine::RegisterPhysicsTypes();
    RegisterPropsTypes();
    const auto dir = std::filesystem::path(testing::TempDir()) / "moving-obstacles-check";
    // Clears what an earlier run may have left in the temporary directory.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "levels");
    std::ofstream(dir / "levels" / "bad.json") << R"({"root": {"children": [
        {"name": "Slider", "components": [{"type": "Mover", "fields": {"executionTime": 0}}]},
        {"name": "Portal", "components": [{"type": "Teleport", "fields": {"output": null}}]},
        {"name": "Fine", "components": [{"type": "MoverRebound", "fields": {"executionTime": 2}}]}]}})";
    engine::AssetDatabase& assets = world_.Service<engine::AssetDatabase>();
    // The faults are read through Errors() below, so they need not go to the log as well.
    assets.SetLogErrors(false);
    assets.SetAssetDir(dir);
    // Two faulty children are enough to refuse the whole file, although the third is in order.
    EXPECT_EQ(assets.Template("levels/bad.json"), nullptr);
    // Both faults are listed in file order; the loader does not stop at the first. The places
    // count from 0, so children/1 is Portal.
    EXPECT_THAT(assets.Errors(),
                ElementsAre("levels/bad.json: /root/children/0/components/0: executionTime must be above 0, found 0",
                            "levels/bad.json: /root/children/1/components/0: output is not set: the teleport has no exit"));
}

}  // namespace
}  // namespace game::test
