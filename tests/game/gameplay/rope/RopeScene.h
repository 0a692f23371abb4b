#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "game/app/VibroSettings.h"
#include "game/base/Enums.h"
#include "support/ScratchRun.h"

namespace engine {
class PhysicsWorld;
class Rigidbody;
}  // namespace engine

namespace game {
class CustomizationManager;
class Hostage;
class Rope;
}  // namespace game

namespace game::test {

// A hostage's main body hanging from one rope per anchor, built in code as a level file would set it up.
struct Hanging {
    engine::Ref<engine::GameObject> root;
    engine::Ref<Hostage> hostage;
    engine::Ref<engine::Rigidbody> body;
    engine::Ref<engine::GameObject> foot;
    std::vector<engine::Ref<Rope>> ropes;
};

// The templates a rope copies: a chain link and a break effect (both bare objects in template storage).
struct RopeTemplates {
    engine::GameObject* chainLink = nullptr;
    engine::GameObject* breakEffect = nullptr;
};
inline constexpr const char* kBreakEffect = "BreakEffect";
RopeTemplates MakeRopeTemplates(engine::World& world);

// The main body's centre at `body`; every rope runs from an anchor down to the top of the body. Built
// under `parent` (nullptr: the scene root) with a rope setup for every rope skin and a hostage setup for
// every hostage skin.
Hanging HangHostage(engine::World& world, engine::Transform* parent, const RopeTemplates& templates,
                    const glm::vec3& body, const std::vector<glm::vec3>& anchors);
// A small sphere (radius 0.05) on `layer`, flying at `velocity` without gravity.
engine::Rigidbody& Throw(engine::World& world, const glm::vec3& from, const glm::vec3& velocity, int layer);

size_t CountBreakEffects(const engine::World& world);
std::vector<std::string> HapticNames(const ScratchRun& run);

// A throw at kThrowSpeed along `direction` (into the screen unless given) through the link `index` of
// `rope`, where the link is now.
inline constexpr float kThrowSpeed = 30.0f;
engine::Rigidbody& ThrowAtLink(engine::World& world, const Rope& rope, size_t index, int layer,
                               const glm::vec3& direction = {0, 0, 1});

// A world with physics at the project's settings, the skin catalogue's current types set by hand, a real
// store with vibration on, and helpers that hang hostages and throw small fast bodies. One fixed step per
// frame.
class RopeScene : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.02f;

    RopeScene();
    ~RopeScene() override;

    void SetRopeType(Enums::Customization::RopeType type);
    void SetHostageType(Enums::Customization::HostageType type);

    Hanging Hang(const glm::vec3& body, const std::vector<glm::vec3>& anchors) {
        return HangHostage(world_, nullptr, templates_, body, anchors);
    }
    engine::Rigidbody& Throw(const glm::vec3& from, const glm::vec3& velocity, int layer) {
        return game::test::Throw(world_, from, velocity, layer);
    }
    void Frames(int count);
    void Seconds(float seconds);

    std::vector<std::string> Haptics() const { return HapticNames(run_); }
    size_t BreakEffects() const { return CountBreakEffects(world_); }

    ScratchRun run_;
    std::optional<VibroSettings> vibro_;
    engine::World world_;
    engine::PhysicsWorld* physics_ = nullptr;
    CustomizationManager* skins_ = nullptr;
    RopeTemplates templates_;
};

}  // namespace game::test
