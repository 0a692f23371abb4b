/*
 * Builds by hand the scene that the rope and hostage tests share, and steps its time. The
 * constructor prepares the world, the customization manager and the templates; HangHostage then
 * assembles a body, a jointed foot and one rope for each anchor, and returns handles to them. The
 * free functions take the world as a parameter, so tests that run the full game scene can use them
 * as well. Templates must exist before a hostage with ropes is hung, because each rope setup
 * points to them.
 */
#include "RopeScene.h"

#include <glm/geometric.hpp>

#include "engine/core/Paths.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rope/RopePhysics.h"
#include "game/base/Constants.h"
#include "game/gameplay/Hostage.h"
#include "game/gameplay/HostageDamageSetter.h"
#include "game/gameplay/Rope.h"
#include "game/meta/CustomizationManager.h"
#include "support/Thrown.h"

namespace game::test {

using Layers = Constants::GameConst;

RopeScene::RopeScene() {
    engine::Paths::SetAssetDir(ROPESHOT_ASSET_DIR);
    vibro_.emplace();
    world_.MakeCurrent();
    physics_ = &world_.Service<engine::PhysicsWorld>();
    // Started with no tiles before anything reads it, as the game scene orders it; the types are then set
    // by hand (SetRopeType) and nothing replaces them.
    skins_ = &world_.CreateGameObject("Skins").AddComponent<CustomizationManager>();
    // The four containers are empty objects, assigned before the tick below so that they are in
    // place when the manager first runs.
    skins_->customPlayerItemsContainer = &world_.CreateGameObject("PlayerTiles");
    skins_->customHostageItemsContainer = &world_.CreateGameObject("HostageTiles");
    skins_->customRopeItemsContainer = &world_.CreateGameObject("RopeTiles");
    skins_->customAmmunationItemsContainer = &world_.CreateGameObject("AmmunitionTiles");
    world_.Tick(kFrame);
    templates_ = MakeRopeTemplates(world_);
}

RopeTemplates MakeRopeTemplates(engine::World& world) {
    RopeTemplates out;
    out.chainLink = &world.CreateTemplateObject("ChainLink");
    world.CreateTemplateObject("Ring", &out.chainLink->transform());
    // CountBreakEffects finds the effects by this same name, so the two have to stay in step.
    out.breakEffect = &world.CreateTemplateObject(kBreakEffect);
    return out;
}

RopeScene::~RopeScene() = default;

void RopeScene::SetRopeType(Enums::Customization::RopeType type) { skins_->ropeType = type; }
void RopeScene::SetHostageType(Enums::Customization::HostageType type) { skins_->hostageType = type; }

// Positions are world coordinates, whatever the parent. An empty anchor list gives a hostage that
// simply falls.
Hanging HangHostage(engine::World& world, engine::Transform* parent, const RopeTemplates& templates,
                    const glm::vec3& bodyCentre, const std::vector<glm::vec3>& anchors) {
    Hanging out;
    // Spans the whole assembly, because components such as Hostage and Rope get their fields only
    // after AddComponent has returned. It closes when the function returns.
    engine::World::ConstructionScope scope(world);
    engine::GameObject& root = world.CreateGameObject("HostageRoot", parent);
    root.transform().SetPosition(bodyCentre);
    engine::GameObject& body = world.CreateGameObject("Body", &root.transform());
    body.SetLayer(Layers::LAYER_HOSTAGE_ID);
    auto& rigidbody = body.AddComponent<engine::Rigidbody>();
    // Keeps the motion in the XY plane: the body can move along x and y and turn about z only.
    rigidbody.constraints = engine::RigidbodyConstraints::FreezePositionZ | engine::RigidbodyConstraints::FreezeRotationX |
                            engine::RigidbodyConstraints::FreezeRotationY;
    body.AddComponent<engine::BoxCollider>().SetSize({0.4f, 0.6f, 0.3f});
    auto& hostage = body.AddComponent<Hostage>();
    hostage.hostageParent = &root;
    // One setup for each type value from 0 to 6, so a lookup by any of these finds an entry; only
    // the type is filled in.
    for (int type = 0; type < 7; ++type) {
        CustomHostageSetup setup;
        setup.HostageType = static_cast<Enums::Customization::HostageType>(type);
        hostage.customHostageSetups.push_back(setup);
    }

    engine::GameObject& foot = world.CreateGameObject("Foot", &body.transform());
    foot.SetLayer(Layers::LAYER_HOSTAGE_ID);
    // The body's lower face is 0.3 below its centre and the foot's upper face 0.35 below, which
    // leaves a gap of 0.05. The ankle's anchor, 0.12 above the foot's centre, lies inside that gap
    // at 0.33 below.
    foot.transform().SetPosition(bodyCentre + glm::vec3(0, -0.45f, 0));
    auto& footBody = foot.AddComponent<engine::Rigidbody>();
    footBody.mass = 0.2f;
    footBody.constraints = engine::RigidbodyConstraints::FreezePositionZ;
    foot.AddComponent<engine::BoxCollider>().SetSize({0.2f, 0.2f, 0.2f});
    auto& ankle = foot.AddComponent<engine::ConfigurableJoint>();
    ankle.connectedBody = &rigidbody;
    ankle.anchor = {0, 0.12f, 0};
    // Locked on all three axes, so the foot cannot drift away from the body while it falls or
    // hangs.
    ankle.xMotion = ankle.yMotion = ankle.zMotion = engine::ConfigurableJointMotion::Locked;
    foot.AddComponent<HostageDamageSetter>().hostage = &hostage;

    for (size_t i = 0; i < anchors.size(); ++i) {
        engine::GameObject& anchor = world.CreateGameObject("Anchor " + std::to_string(i), parent);
        anchor.transform().SetPosition(anchors[i]);
        engine::GameObject& ropeObject = world.CreateGameObject("Rope " + std::to_string(i), parent);
        ropeObject.SetLayer(Layers::LAYER_ROPE_ID);
        engine::GameObject& begin = world.CreateGameObject("Begin", &ropeObject.transform());
        begin.transform().SetPosition(anchors[i]);
        engine::GameObject& end = world.CreateGameObject("End", &ropeObject.transform());
        // The middle of the body's upper face. An anchor at y 2.3 over a body at 0 gives a rope 2
        // units long.
        end.transform().SetPosition(bodyCentre + glm::vec3(0, 0.3f, 0));
        end.AddComponent<engine::Rigidbody>().mass = 0.1f;
        auto& rope = ropeObject.AddComponent<Rope>();
        // As with the hostage, each type value from 0 to 3 gets an entry; all share the same link
        // and effect, so the chosen type does not change how the rope is built here.
        for (int type = 0; type < 4; ++type) {
            CustomRopeSetup setup;
            setup.RopeType = static_cast<Enums::Customization::RopeType>(type);
            setup.segmentObject = templates.chainLink;
            setup.BreakEffectPrefab = templates.breakEffect;
            rope.customRopeSetups.push_back(setup);
        }
        rope.attachableObject = &rigidbody;
        rope.attachableArchorObject = &anchor;
        rope.beginPoint = &begin;
        rope.endPoint = &end;
        rope.linkJointSpring = 0.5f;
        rope.linkJointDamper = 0.1f;
        rope.linkJointMaxForce = 10.0f;
        rope.linkJointAngularXLimit = 20.0f;
        rope.linkJointAngularYLimit = 20.0f;
        rope.linkJointAngularZLimit = 20.0f;
        // Added in anchor order, so ropes[i] hangs from anchors[i]; tests pick ropes by that
        // index.
        out.ropes.emplace_back(&rope);
    }
    out.root = &root;
    out.hostage = &hostage;
    out.body = &rigidbody;
    out.foot = &foot;
    return out;
}

engine::Rigidbody& Throw(engine::World& world, const glm::vec3& from, const glm::vec3& velocity, int layer) {
    return ThrowSphere(world, from, velocity, layer);
}

engine::Rigidbody& ThrowAtLink(engine::World& world, const Rope& rope, size_t index, int layer,
                               const glm::vec3& direction) {
    // The link's position is read once, at the call, so a swinging rope may have moved on by the
    // time of the hit. The direction should have length 1, as it sets both the starting distance
    // and the speed. The index must be within the rope's links.
    const glm::vec3 link = rope.GetRope()->Links()[index]->transform().Position();
    return Throw(world, link - direction, direction * kThrowSpeed, layer);
}

void RopeScene::Frames(int count) {
    for (int i = 0; i < count; ++i) world_.Tick(kFrame);
}

// Adding 0.5 before the cast rounds to the nearest whole frame. With a frame of 0.02 s, 0.12 s
// gives 6 frames, where plain truncation of a quotient just under 6 would give 5.
void RopeScene::Seconds(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }

std::vector<std::string> HapticNames(const ScratchRun& run) {
    std::vector<std::string> out;
    // Keeps the journal's order, which tests compare; an entry that is not a string makes get
    // throw.
    for (const nlohmann::json& v : run.Journal("haptic")) out.push_back(v.get<std::string>());
    return out;
}

size_t CountBreakEffects(const engine::World& world) {
    size_t count = 0;
    // Looks at root objects only, so an effect parented under something else is not counted.
    for (const engine::GameObject* root : world.RootObjects()) count += root->Name() == kBreakEffect ? 1u : 0u;
    return count;
}

}  // namespace game::test
