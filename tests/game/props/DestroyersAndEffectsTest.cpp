/*
 * Checks the props that remove objects, the effects set off by triggers and taps, and a log that
 * picks its look by the selected rope skin. Tests place boxes and bodies in the world of
 * PropScene, run it frame by frame and look at what is left, made or changed. Objects that may
 * vanish are held through engine::Ref, which turns false when its object is destroyed. The tap
 * tests feed the input queue and let a camera with a PhysicsRaycaster, or an interface element,
 * receive the press.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "PropScene.h"
#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animator.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/PhysicsRaycaster.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/base/Constants.h"
#include "game/meta/CustomizationManager.h"
#include "game/props/Destroyer.h"
#include "game/props/FXOnTrigger.h"
#include "game/props/Log.h"
#include "game/props/ObjectDestroyer.h"
#include "game/props/PropsTypes.h"
#include "game/props/SelfDestructOnTime.h"
#include "game/props/TapAnimTrigger.h"
#include "game/props/TapFX.h"
#include "game/props/TapPunchScale.h"

namespace game::test {
namespace {

using ::testing::ElementsAre;
using Layers = Constants::GameConst;

class DestroyersTest : public PropScene {
protected:
    // A body that falls from (x, 0) under gravity.
    engine::GameObject& Falling(const char* name, float x, int layer) {
        engine::GameObject& go = Box(name, {x, 0, 0}, {0.3f, 0.3f, 0.3f}, layer);
        go.AddComponent<engine::Rigidbody>();
        return go;
    }
    // Counts copies by name among the root objects. The template bears the same name but does not
    // count: the trigger test expects 0 while the template already exists.
    size_t Effects() const {
        size_t count = 0;
        for (const engine::GameObject* root : world_.RootObjects()) count += root->Name() == "Effect" ? 1u : 0u;
        return count;
    }
};

TEST_F(DestroyersTest, AClearUpZoneRemovesWhatFallsIntoItButHostages) {
    // The last argument makes the zone a trigger, so what it spares falls on through it instead of
    // landing on it.
    Box("Zone", {0, -4, 0}, {20, 1, 4}, Layers::LAYER_DESTROYER_ID, true).AddComponent<Destroyer>();
    const engine::Ref<engine::GameObject> shot = &Falling("Shot", -3, Layers::LAYER_AMMUNATION_ID);
    const engine::Ref<engine::GameObject> wreck = &Falling("Wreck", -1, Layers::LAYER_WRECK_ID);
    const engine::Ref<engine::GameObject> crate = &Falling("Crate", 1, Layers::LAYER_WOOD_ID);
    const engine::Ref<engine::GameObject> hostage = &Falling("Hostage", 3, Layers::LAYER_HOSTAGE_ID);
    // 60 frames are about 1.2 s, long enough for a free fall from 0 to pass the zone at -4.
    Frames(60);
    EXPECT_FALSE(shot);
    EXPECT_FALSE(wreck);
    EXPECT_FALSE(crate);
    // Stops the test here if the hostage is gone, since the next line reads its position.
    ASSERT_TRUE(hostage);
    EXPECT_LT(hostage->transform().Position().y, -4.0f) << "fell on through the zone";
}

TEST_F(DestroyersTest, ASolidClearUpZoneRemovesWhateverHitsIt) {
    // Without the trigger flag this is a solid floor, and the remover has to act on collisions.
    // Unlike the zone above it makes no exception for hostages.
    Box("Floor", {0, -4, 0}, {20, 1, 4}).AddComponent<ObjectDestroyer>();
    const engine::Ref<engine::GameObject> hostage = &Falling("Hostage", 3, Layers::LAYER_HOSTAGE_ID);
    const engine::Ref<engine::GameObject> bomb = &Falling("Bomb", -3, Layers::LAYER_BOMB_ID);
    Frames(60);
    EXPECT_FALSE(hostage);
    EXPECT_FALSE(bomb);
}

TEST_F(DestroyersTest, ATimedObjectOutlivesItsLifetimeByAtMostOnePhysicsStep) {
    // Moves the clock off zero first, so a lifetime counted from the start of the world instead of
    // the object's own start would end too early and be noticed.
    Frames(5);
    engine::GameObject& timed = world_.CreateGameObject("Timed");
    auto& self = timed.AddComponent<SelfDestructOnTime>();
    self._lifeTime = 2.0f;
    const engine::Ref<engine::GameObject> alive = &timed;
    const double born = self.StartTime();
    // Up to the frame whose last fixed step is at exactly 2 s after its start, it is there.
    while (world_.GetTime().FixedTime() - born < 2.0 - 1e-6) {
        // The 1e-6 in the condition absorbs rounding in the summed fixed steps. Without it a time
        // of 1.9999999 s would count as short of 2 and run one more frame, in which the object
        // rightly goes and the assertion fails.
        Frames(1);
        ASSERT_TRUE(alive) << "at " << world_.GetTime().FixedTime() - born;
    }
    Frames(1);
    EXPECT_FALSE(alive);
}

TEST_F(DestroyersTest, ATriggerEffectWaitsOneSecondThenAppearsAtTheEntrysPlaceAndTheTriggersHeight) {
    engine::GameObject& effect = world_.CreateTemplateObject("Effect");
    engine::GameObject& zone = Box("Splash", {0, -2, 0}, {20, 0.5f, 4}, 0, true);
    auto& fx = zone.AddComponent<FXOnTrigger>();
    fx._fx = &effect;
    fx._yOffset = 0.25f;
    // This entry falls within the first second and has to stay without effect for good. Had it
    // merely been delayed, its copy would show up at x = -4 and spoil the later count of one.
    Throw({-4, -1, 0.5f}, {0, -10, 0}, Layers::LAYER_BOMB_ID);  // in at about 0.1 s
    Frames(25);
    EXPECT_EQ(Effects(), 0u);
    RunUntil(1.4);
    // Entering after the first second, this body gets its effect at once: 10 frames are about 0.2
    // s, too short for another wait of a second.
    Throw({3, -1, -0.5f}, {0, -10, 0}, Layers::LAYER_ROCK_ID);
    Frames(10);
    ASSERT_EQ(Effects(), 1u);
    const engine::GameObject* made = world_.Find("Effect");
    ASSERT_NE(made, nullptr);
    const glm::vec3 at = made->transform().Position();
    EXPECT_NEAR(at.x, 3.0f, 1e-3f);
    // The height comes from the trigger and the offset, -2 + 0.25 = -1.75, while x and z are those
    // of the body that entered.
    EXPECT_NEAR(at.y, -1.75f, 1e-4f);
    EXPECT_NEAR(at.z, -0.5f, 1e-3f);
    EXPECT_EQ(made->transform().Rotation(), glm::quat(1, 0, 0, 0));
}

// Presses on scene objects through the camera's PhysicsRaycaster, and on an interface element.
class TapEffectsTest : public DestroyersTest {
protected:
    TapEffectsTest() {
        // Set before any projection, because ScreenOf turns world points into pixels of this
        // screen.
        input_.SetScreenSize({1080, 1920});
        engine::GameObject& eye = world_.CreateGameObject("Camera");
        // Ten units back along z, facing the objects around z = 0. A smaller z therefore means
        // nearer to the camera.
        eye.transform().SetPosition({0, 0, -10});
        camera_ = &eye.AddComponent<engine::Camera>();
        eye.AddComponent<engine::PhysicsRaycaster>();
    }
    glm::vec2 ScreenOf(const glm::vec3& world) const {
        const glm::vec3 p = camera_->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    // Press and release go into separate frames, so a tap takes two frames, which count towards
    // any timing that follows.
    void Tap(glm::vec2 at) {
        input_.QueueDown(at);
        Frames(1);
        input_.QueueUp(at);
        Frames(1);
    }
    // Bound before the constructor's body runs, which already uses it to set the screen size.
    engine::Input& input_ = world_.Service<engine::Input>();
    engine::Camera* camera_ = nullptr;
};

TEST_F(TapEffectsTest, APressPunchesTheScaleAndASecondPressStartsFromTheRestingScale) {
    engine::GameObject& crate = Box("Crate", {1, 1, 0}, {1, 1, 1});
    auto& punch = crate.AddComponent<TapPunchScale>();
    punch._punch = {0.5f, 0.5f, 0.5f};
    punch._duration = 0.5f;
    Tap(ScreenOf({1, 1, 0}));
    Frames(3);
    EXPECT_GT(crate.transform().LocalScale().x, 1.05f) << "punched";
    // Pressed by hand instead of through Tap, so that sampling can begin right after the frame of
    // the press. The queued release is taken in by the loop's first frame.
    input_.QueueDown(ScreenOf({1, 1, 0}));
    Frames(1);
    input_.QueueUp(ScreenOf({1, 1, 0}));
    // The first punch was completed at once, back at 1; the second has made one step from there.
    float largest = 0;
    // 40 frames are about 0.8 s and outlast the punch of 0.5 s, so the loop sees both its peak and
    // its end.
    for (int i = 0; i < 40; ++i) {
        largest = std::max(largest, crate.transform().LocalScale().x);
        Frames(1);
    }
    EXPECT_GT(largest, 1.3f);
    // A second punch that took the half-punched scale as its base would settle above 1.
    EXPECT_NEAR(crate.transform().LocalScale().x, 1.0f, 1e-4f) << "settled where it started";
    // A press beside it, or where a trigger stands in front of it, reaches it not or through the trigger.
    Box("Glass", {1, 1, -1}, {2, 2, 0.2f}, 0, true);
    // The glass stands at z = -1, between the camera and the crate, so the ray crosses it before
    // it reaches the crate.
    Tap(ScreenOf({1, 1, 0}));
    Frames(2);
    EXPECT_GT(crate.transform().LocalScale().x, 1.05f) << "a trigger does not catch the press";
}

// A scene object takes the press only where no interface element catches the pointer, and the press does not
// count as one over the interface (the aiming still starts there).
TEST_F(TapEffectsTest, TheInterfaceComesBeforeTheSceneAndASceneHitIsNotOverIt) {
    engine::GameObject& crate = Box("Crate", {0, 0, 0}, {1, 1, 1});
    crate.AddComponent<TapPunchScale>();
    engine::GameObject& canvas = world_.CreateGameObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::GameObject& button = world_.CreateGameObject("Button", &canvas.transform());
    auto& rect = button.AddComponent<engine::RectTransform>();
    rect.SetAnchors({0, 0}, {0, 0});
    // The world's origin lies in the middle of the screen, at (540, 960). Anchored positions are
    // in canvas units, hence the division by the scale factor; anchors in the lower left corner
    // make both count from the same point.
    rect.SetAnchoredPosition(ScreenOf({0, 0, 0}) / canvas.GetComponent<engine::Canvas>()->ScaleFactor());
    rect.SetSizeDelta({100, 100});
    button.AddComponent<engine::Image>();
    Tap(ScreenOf({0, 0, 0}));
    // Exact equality holds because no punch may have begun at all.
    EXPECT_EQ(crate.transform().LocalScale().x, 1.0f);
    button.SetActive(false);
    // The press is held without a release, so the next check sees a pointer that is down on the
    // crate.
    input_.QueueDown(ScreenOf({0, 0, 0}));
    Frames(1);
    EXPECT_FALSE(world_.Service<engine::EventSystem>().IsPointerOverUI());
    Frames(2);
    EXPECT_GT(crate.transform().LocalScale().x, 1.05f);
}

TEST_F(TapEffectsTest, ATapOnAnInterfaceElementMakesTheEffectWhereTheRayMeetsTheScene) {
    engine::GameObject& effect = world_.CreateTemplateObject("Effect");
    // Centred at z = 3 and 1 thick, the wall has its near face at z = 2.5. The first tap aims at a
    // point on that face, so the effect has to appear right there.
    Box("Wall", {2, -1, 3}, {4, 4, 1});
    engine::GameObject& canvas = world_.CreateGameObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::GameObject& panel = world_.CreateGameObject("TapPanel", &canvas.transform());
    auto& rect = panel.AddComponent<engine::RectTransform>();
    // Anchors on opposite corners and no extra size stretch the panel over the whole canvas, so it
    // catches taps anywhere on the screen.
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    panel.AddComponent<engine::Image>();
    panel.AddComponent<TapFX>().Effect = &effect;
    Tap(ScreenOf({2.5f, -1.5f, 2.5f}));
    ASSERT_EQ(Effects(), 1u);
    EXPECT_NEAR(glm::distance(world_.Find("Effect")->transform().Position(), glm::vec3(2.5f, -1.5f, 2.5f)), 0.0f, 1e-3f);
    Tap(ScreenOf({-3, 3, 2.5f}));  // the ray meets nothing
    EXPECT_EQ(Effects(), 1u);
}

TEST_F(TapEffectsTest, APressFiresTheAnimatorTriggerAndAMissingAnimatorIsTakenFromBelowWithAWarning) {
    // The loader has to know the type named in the JSON before the controller is asked for.
    engine::RegisterAnimTypes();
    const auto dir = std::filesystem::path(testing::TempDir()) / "tap-anim";
    std::filesystem::create_directories(dir / "data");
    // The figure rests in Still and goes to Wave when the trigger fires. A duration of 0 leaves no
    // blend, so the new state can be checked soon after the tap.
    std::ofstream(dir / "data" / "wave.json") << R"({"type": "AnimatorController", "fields": {"machine": {
        "parameters": [{"name": "Wave", "type": "Trigger"}],
        "clips": [{"name": "Still", "length": 1.0}, {"name": "Wave", "length": 1.0}],
        "layers": [{"name": "Base", "defaultState": "Still", "states": [
            {"name": "Still", "clip": "Still", "transitions": [{"to": "Wave", "duration": 0, "conditions": [{"parameter": "Wave", "mode": "If"}]}]},
            {"name": "Wave", "clip": "Wave"}]}]}}})";
    engine::AssetDatabase& assets = world_.Service<engine::AssetDatabase>();
    assets.SetAssetDir(dir);
    engine::GameObject& figure = Box("Figure", {-1, 0, 0}, {1, 2, 1});
    engine::Animator* animator = nullptr;
    {
        // The scope holds back waking until the model with its animator hangs below the figure.
        // The trigger's own animator is left unset, which makes it search below and warn.
        engine::World::ConstructionScope scope(world_);
        engine::GameObject& model = world_.CreateGameObject("Model", &figure.transform());
        animator = &model.AddComponent<engine::Animator>();
        animator->SetController(assets.AssetAs<engine::AnimatorController>("data/wave.json"));
        figure.AddComponent<TapAnimTrigger>()._triggerKey = "Wave";
    }
    EXPECT_TRUE(log_.Contains("Animator not set"));
    Frames(2);
    EXPECT_TRUE(animator->IsInState("Still"));
    // The press hits the figure's box; the animator sits on the child, so the trigger has to pass
    // the call down.
    Tap(ScreenOf({-1, 0, 0}));
    Frames(1);
    EXPECT_TRUE(animator->IsInState("Wave"));
}

class LogPropTest : public PropScene {
protected:
    LogPropTest() {
        skins_ = &world_.CreateGameObject("Skins").AddComponent<CustomizationManager>();
        skins_->customPlayerItemsContainer = &world_.CreateGameObject("PlayerTiles");
        skins_->customHostageItemsContainer = &world_.CreateGameObject("HostageTiles");
        skins_->customRopeItemsContainer = &world_.CreateGameObject("RopeTiles");
        skins_->customAmmunationItemsContainer = &world_.CreateGameObject("AmmunitionTiles");
        // One frame lets the skin manager start before any log asks it for the selected skin.
        Frames(1);
    }
    // A log with inactive looks for the given skins, in that order.
    Log& MakeLog(const std::vector<Enums::Customization::RopeType>& looks) {
        // The log wakes once its looks are in the list, so it can choose from all of them.
        engine::World::ConstructionScope scope(world_);
        engine::GameObject& go = world_.CreateGameObject("Log");
        Log& log = go.AddComponent<Log>();
        for (const auto type : looks) {
            // Named by the skin's number: Liana, which is 3 in the message tested below, would
            // give Look3.
            engine::GameObject& look = world_.CreateGameObject("Look" + std::to_string(static_cast<int>(type)), &go.transform());
            // Starts hidden, so a look found active later was switched on by the log.
            look.SetActive(false);
            log.logCustomSetups.push_back({type, &look});
        }
        return log;
    }
    CustomizationManager* skins_ = nullptr;
};

TEST_F(LogPropTest, TheLogShowsTheLookOfTheSelectedRopeSkin) {
    using R = Enums::Customization::RopeType;
    skins_->ropeType = R::Chain;
    // The selected skin comes second, so a log that simply took its first look would fail.
    Log& log = MakeLog({R::Rope, R::Chain});
    Frames(1);
    ASSERT_NE(log.CurrentSetup(), nullptr);
    EXPECT_EQ(log.CurrentSetup()->RopeType, R::Chain);
    EXPECT_FALSE(log.logCustomSetups[0].GraphicObject->ActiveSelf());
    EXPECT_TRUE(log.logCustomSetups[1].GraphicObject->ActiveSelf());
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
    // A log with no look for the selected skin says so once and changes nothing.
    skins_->ropeType = R::Liana;
    Log& bare = MakeLog({R::Rope, R::Chain});
    // Three frames give a message repeated per frame the chance to show up in the count of one.
    Frames(3);
    EXPECT_EQ(bare.CurrentSetup(), nullptr);
    EXPECT_FALSE(bare.logCustomSetups[0].GraphicObject->ActiveSelf());
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log_.Contains("Log on \"Log\": no look for rope skin 3"));
    // The field check goes by the list, not by the selection: ElectricWire is reported although
    // Liana is selected.
    std::vector<std::string> problems;
    bare.CheckFields(problems);
    EXPECT_THAT(problems, ElementsAre("logCustomSetups has no look for rope skin ElectricWire",
                                      "logCustomSetups has no look for rope skin Liana"));
}

}  // namespace
}  // namespace game::test
