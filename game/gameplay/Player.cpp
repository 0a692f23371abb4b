#include "game/gameplay/Player.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeDefinition.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/services/Haptics.h"
#include "game/app/VibroSettings.h"
#include "game/base/FindSetup.h"
#include "game/gameplay/Ammunition.h"
#include "game/meta/CustomizationManager.h"

namespace game {

ENGINE_DEFINE_TYPE(Player)

void Player::DeclareFields(engine::FieldList<Player>& f) {
    f("animator", &Player::animator)("meshRenderer", &Player::meshRenderer)("bodyRenderers", &Player::bodyRenderers)(
        "aimChest", &Player::aimChest)("offset", &Player::offset)("lean", &Player::lean)("arms", &Player::arms)(
        "head", &Player::head)("maxLean", &Player::maxLean)("reachArm", &Player::reachArm)(
        "reachShootPos", &Player::reachShootPos)("reachLength", &Player::reachLength)("customPlayerSetups", &Player::customPlayerSetups);
}

game::Ammunition* Player::Ammunition() {
    if (ammunition) return ammunition.Get();
    ammunition = GetComponentInChildren<game::Ammunition>();
    return ammunition.Get();
}

void Player::Start() {
    const CustomizationManager* customization = CustomizationManager::InstanceFor(*this);
    const auto type = customization ? customization->PlayerType() : Enums::Customization::PlayerType::Default;
    customPlayerSetup = FindSetup(customPlayerSetups, &CustomPlayerSetup::PlayerType, type);
    if (customPlayerSetup) {
        for (const engine::Ref<engine::GameObject>& item : customPlayerSetup->ClothItems) {
            if (item) item->SetActive(true);
        }
        if (engine::MeshRenderer* body = meshRenderer.Get()) body->GetMaterial().SetColor(customPlayerSetup->DummyColor);
        for (const engine::Ref<engine::MeshRenderer>& part : bodyRenderers) {
            if (part) part->GetMaterial().SetColor(customPlayerSetup->DummyColor);
        }
    } else if (!customPlayerSetups.empty()) {
        engine::Log::Error("Player on \"{}\": no setup for player type {}", gameObject().Name(), static_cast<int>(type));
    }
    originalScale = transform().LocalScale();
    originalOffset = offset;
    originalPosition = transform().Position();
    originalRotation = transform().Rotation();
}

void Player::SetAnimatorBool(const std::string& name, bool value) {
    if (engine::Animator* a = animator.Get(); a && !name.empty()) a->SetBool(name, value);
}

bool Player::AnimatorBool(const std::string& name) const {
    const engine::Animator* a = animator.Get();
    return a && !name.empty() && a->GetBool(name);
}

void Player::ClearPoseBools() {
    game::Ammunition* weapon = Ammunition();
    const CustomAmmunitionSetup* setup = weapon ? weapon->CustomAmmunitionSetup() : nullptr;
    if (!setup) return;
    if (AnimatorBool(setup->AimAnimName)) SetAnimatorBool(setup->AimAnimName, false);
    if (AnimatorBool(setup->ShootAnimName)) SetAnimatorBool(setup->ShootAnimName, false);
}

void Player::EnableAiming(bool value) {
    if (!value) ClearPoseBools();
    aiming = value;
}

void Player::SetDirection(const glm::vec3& point) { target = point; }

void Player::Shoot(const glm::vec3& direction) {
    if (VibroSettings::VibroEnabled()) VibroSettings::PlayHaptic(engine::HapticPattern::MediumImpact);
    game::Ammunition* weapon = Ammunition();
    if (!weapon) {
        engine::Log::Error("Player on \"{}\": no Ammunition to shoot with", gameObject().Name());
        aiming = false;
        return;
    }
    weapon->Shoot(direction);
    if (const CustomAmmunitionSetup* setup = weapon->CustomAmmunitionSetup()) {
        SetAnimatorBool(setup->AimAnimName, true);
        SetAnimatorBool(setup->ShootAnimName, true);
    }
    aiming = false;
    shotFrame = world().GetTime().FrameCount();
}

void Player::EnableDance() {
    ClearPoseBools();
    aiming = false;
    if (engine::Animator* a = animator.Get()) {
        a->SetInteger(kDanceNumber, 0);
        a->SetBool(kComplete, true);
        if (a->LayerCount() > 1) a->SetLayerWeight(1, 0.0f);
    }
}

void Player::Update() {
    if (aiming) {
        game::Ammunition* weapon = Ammunition();
        if (const CustomAmmunitionSetup* setup = weapon ? weapon->CustomAmmunitionSetup() : nullptr) {
            if (!AnimatorBool(setup->AimAnimName)) SetAnimatorBool(setup->AimAnimName, true);
        }
        if (target.x > transform().Position().x) {
            transform().SetLocalScale(originalScale);
            offset = originalOffset;
        } else {
            transform().SetLocalScale({-originalScale.x, originalScale.y, originalScale.z});
            offset = {originalOffset.x, originalOffset.y, -originalOffset.z};
        }
    } else if (shotFrame != world().GetTime().FrameCount()) {
        // A shot fired earlier in this frame's updates keeps its bools until the animator has seen them.
        ClearPoseBools();
    }
    transform().SetPositionAndRotation(originalPosition, originalRotation);
}

void Player::LateUpdate() {
    if (!aiming || !aimChest) {
        if (lean) lean->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        if (reachArm) reachArm->transform().SetLocalScale(glm::vec3(1.0f));
        return;
    }
    engine::Transform& chest = aimChest->transform();
    // A mirrored root flips the drawn bone across the player's vertical plane, so a mirrored chest looks at
    // the target's mirror image to be drawn pointing at the target itself.
    glm::vec3 lookAt = target;
    if (transform().LocalScale().x < 0.0f) lookAt.x = 2.0f * transform().Position().x - target.x;
    chest.LookAt(lookAt);
    chest.Rotate(offset, engine::Space::Self);
    LimitLean(chest);
    Reach();
}

void Player::LimitLean(const engine::Transform& chest) {
    if (!lean) return;
    // The chest's pitch is the aim's elevation (a mirror leaves heights alone). It is eased into the limit
    // rather than clipped, so a sweep of aims turns the body smoothly.
    const float pitch = glm::degrees(std::asin(std::clamp(chest.Forward().y, -1.0f, 1.0f)));
    const float limit = std::max(maxLean, 1.0f);
    const float shown = limit * std::tanh(pitch / limit);
    // A turn about the chest's own x axis tips its up axis towards its forward one, that is forwards.
    const glm::vec3 side(1.0f, 0.0f, 0.0f);
    const glm::quat back = glm::angleAxis(glm::radians(pitch - shown), side);
    lean->transform().SetLocalRotation(back);
    const glm::quat keep = glm::inverse(back);
    for (const engine::Ref<engine::GameObject>& arm : arms) {
        if (arm) arm->transform().SetLocalRotation(keep * arm->transform().LocalRotation());
    }
    // The head looks half way up the rest of the aim, so the face shows.
    if (head) {
        const glm::quat halfWay = glm::slerp(glm::quat(1.0f, 0.0f, 0.0f, 0.0f), keep, 0.5f);
        head->transform().SetLocalRotation(halfWay * head->transform().LocalRotation());
    }
}

void Player::Reach() {
    engine::GameObject* arm = reachArm.Get();
    const game::Ammunition* weapon = Ammunition();
    if (!arm || !reachShootPos || !weapon || weapon->ShootPos() != &reachShootPos->transform()) {
        if (arm) arm->transform().SetLocalScale(glm::vec3(1.0f));
        return;
    }
    engine::Transform& shoulder = arm->transform();
    const engine::Transform* body = shoulder.Parent();
    if (!body) return;
    // In the body's frame the arm swings about its x axis; the point is taken into the arm's own side plane.
    glm::vec3 to = body->InverseTransformPoint(reachShootPos->transform().Position()) - shoulder.LocalPosition();
    to.x = 0.0f;
    const float length = glm::length(to);
    if (length < 1e-4f) return;
    // The arm hangs along its -y axis; a turn by a about x takes it to (0, -cos a, -sin a).
    const float angle = std::atan2(-to.z, -to.y);
    shoulder.SetLocalRotation(glm::angleAxis(angle, glm::vec3(1.0f, 0.0f, 0.0f)));
    shoulder.SetLocalScale({1.0f, std::min(1.0f, length / std::max(reachLength, 1e-3f)), 1.0f});
}

}  // namespace game
