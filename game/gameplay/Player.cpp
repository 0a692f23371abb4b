#include "game/gameplay/Player.h"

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
        "aimChest", &Player::aimChest)("offset", &Player::offset)("customPlayerSetups", &Player::customPlayerSetups);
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
    if (!aiming || !aimChest) return;
    engine::Transform& chest = aimChest->transform();
    // A mirrored root flips the drawn bone across the player's vertical plane, so a mirrored chest looks at
    // the target's mirror image to be drawn pointing at the target itself.
    glm::vec3 lookAt = target;
    if (transform().LocalScale().x < 0.0f) lookAt.x = 2.0f * transform().Position().x - target.x;
    chest.LookAt(lookAt);
    chest.Rotate(offset, engine::Space::Self);
}

}  // namespace game
