#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/base/CustomPlayerSetup.h"

namespace engine {
class Animator;
class GameObject;
class MeshRenderer;
}  // namespace engine

namespace game {

class Ammunition;

// The thrower at the side of each level; every level carries its own, reached through Level::Player. It
// wears the selected player skin, turns its chest to the aim while the user drags, plays the aim and throw
// poses, fires on request of the aiming and dances when the level is won. Its root never moves.
class Player : public engine::Component {
    ENGINE_TYPE(Player, engine::Component)

public:
    static constexpr const char* kDanceNumber = "DanceNumber";
    static constexpr const char* kComplete = "Complete";

    engine::Ref<engine::Animator> animator;
    // The body part whose own material takes the skin's colour.
    engine::Ref<engine::MeshRenderer> meshRenderer;
    // The other body parts, tinted the same: the character is built of several primitive parts.
    std::vector<engine::Ref<engine::MeshRenderer>> bodyRenderers;
    // The upper-body bone turned towards the aim.
    engine::Ref<engine::GameObject> aimChest;
    // Euler degrees applied to aimChest in its own frame after it has been turned.
    glm::vec3 offset{0.0f};
    // The drawn upper body under aimChest. aimChest turns fully to the aim and carries the shoot points, so
    // where a throw leaves stays a function of the aim alone; the drawn body is turned back so that it leans
    // at most maxLean degrees, while the arms keep their angle to the aim and the head looks along it.
    engine::Ref<engine::GameObject> lean;
    std::vector<engine::Ref<engine::GameObject>> arms;
    engine::Ref<engine::GameObject> head;
    float maxLean = 90.0f;
    // While the weapon shoots from reachShootPos, reachArm points at that point and reaches it (drawn no
    // longer than reachLength, its hand's distance from the shoulder), so the hand holds what is thrown.
    engine::Ref<engine::GameObject> reachArm;
    engine::Ref<engine::GameObject> reachShootPos;
    float reachLength = 0.6f;
    std::vector<CustomPlayerSetup> customPlayerSetups;

    // The weapon: the `ammunition` field while it refers to a live object, else the first Ammunition on the
    // player's object or its active descendants (then kept).
    game::Ammunition* Ammunition();
    const CustomPlayerSetup* ChosenSetup() const { return customPlayerSetup; }
    bool Aiming() const { return aiming; }
    const glm::vec3& Target() const { return target; }

    void EnableAiming(bool value);
    // The world point the chest looks at while aiming.
    void SetDirection(const glm::vec3& point);
    // Fires the weapon with `direction` (before the weapon's power) and plays the throw.
    void Shoot(const glm::vec3& direction);
    // The victory dance, when every hostage is saved; it ends any aim at once.
    void EnableDance();

    void Start() override;
    void Update() override;
    void LateUpdate() override;

    static void DeclareFields(engine::FieldList<Player>& f);

private:
    void SetAnimatorBool(const std::string& name, bool value);
    bool AnimatorBool(const std::string& name) const;
    void ClearPoseBools();
    // Turns the drawn body back from the chest's full turn; call after aimChest has been turned.
    void LimitLean(const engine::Transform& chest);
    // Points reachArm at the weapon's shoot point when the weapon shoots from reachShootPos.
    void Reach();

    const CustomPlayerSetup* customPlayerSetup = nullptr;
    engine::Ref<game::Ammunition> ammunition;
    bool aiming = false;
    glm::vec3 originalScale{1.0f};
    glm::vec3 originalOffset{0.0f};
    glm::vec3 originalPosition{0.0f};
    glm::quat originalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 target{0.0f};
    uint64_t shotFrame = UINT64_MAX;
};

}  // namespace game
