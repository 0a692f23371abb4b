/*
 * Start looks up the setup for the selected ammunition type and takes over its spawn point; Shoot
 * then copies that setup's projectile, places it and launches it. The chosen setup links the two:
 * as long as it is null, Shoot logs an error and returns nullptr.
 */
#include "game/gameplay/Ammunition.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeDefinition.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/base/FindSetup.h"
#include "game/base/SoundCue.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/gameplay/Hammer.h"
#include "game/gameplay/Shuriken.h"
#include "game/meta/CustomizationManager.h"

namespace game {

ENGINE_DEFINE_TYPE(Ammunition)

namespace {

// Each kind of projectile leaves the hand with a sound of its own: a tumbling whoosh, a spinning whistle,
// and for arrows, spears and the rest a quick swish.
const SoundCue& ThrowSoundOf(const engine::GameObject& projectile) {
    // The component on the projectile's root decides, and the first match wins; a projectile with
    // neither component gets the arrow sound.
    if (projectile.GetComponent<Hammer>()) return sounds::kThrowHammer;
    if (projectile.GetComponent<Shuriken>()) return sounds::kThrowShuriken;
    return sounds::kThrowArrow;
}

}  // namespace

void Ammunition::DeclareFields(engine::FieldList<Ammunition>& f) {
    f("customAmmunitionSetups", &Ammunition::customAmmunitionSetups)("shootPos", &Ammunition::shootPos);
}

void Ammunition::Start() {
    const CustomizationManager* customization = CustomizationManager::InstanceFor(*this);
    // Without a customization manager the weapon falls back to arrows.
    const auto type = customization ? customization->AmmunitionType() : Enums::Customization::AmmunitionType::Arrow;
    customAmmunitionSetup = FindSetup(customAmmunitionSetups, &game::CustomAmmunitionSetup::AmmunitionType, type);
    if (!customAmmunitionSetup) {
        engine::Log::Error("Ammunition on \"{}\": no setup for ammunition type {}", gameObject().Name(),
                           static_cast<int>(type));
        // Leaving here keeps the authored shootPos, and the null setup makes later shots fail with
        // a log entry.
        return;
    }
    for (const engine::Ref<engine::GameObject>& item : customAmmunitionSetup->OtherItems) {
        if (item) item->SetActive(true);
    }
    // The setup's spawn point may be unset; ShootPos() then answers with the weapon's own
    // transform.
    shootPos = customAmmunitionSetup->ShootPos;
}

engine::Transform* Ammunition::ShootPos() const {
    return shootPos ? &shootPos->transform() : &transform();
}

engine::GameObject* Ammunition::Shoot(const glm::vec3& direction) {
    if (!customAmmunitionSetup || !customAmmunitionSetup->AmmunitionPrefab) {
        engine::Log::Error("Ammunition on \"{}\": no projectile to shoot", gameObject().Name());
        return nullptr;
    }
    // With power 5, a direction of (0.6, 0.8, 0) gives a velocity of (3, 4, 0).
    speed = LaunchVelocity(direction, power);
    // Projectiles belong to the live level so that they go with it.
    engine::Transform* parent = nullptr;
    // The manager's live level comes first, then a Level above the weapon itself; with neither,
    // the projectile is made without a parent.
    if (const LevelManager* levels = LevelManager::Instance(); levels && levels->CurrentLevelContainer()) {
        parent = &levels->CurrentLevelContainer()->transform();
    } else if (Level* own = GetComponentInParent<Level>()) {
        parent = &own->transform();
    }
    glm::vec3 position = ShootPos()->Position();
    engine::GameObject& projectile = world().Instantiate(*customAmmunitionSetup->AmmunitionPrefab, parent);
    // Only depth is replaced: a spawn point at (1, 2, 3) launches from (1, 2, -0.5).
    position.z = kFlightZ;
    projectile.transform().SetPositionAndRotation(position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (engine::Rigidbody* body = projectile.GetComponent<engine::Rigidbody>()) {
        body->AddForce(speed, engine::ForceMode::VelocityChange);
    } else {
        // A missing body is only logged: the projectile still gets its sound and is returned, but
        // nothing launches it.
        engine::Log::Error("Ammunition on \"{}\": projectile \"{}\" has no Rigidbody", gameObject().Name(),
                           projectile.Name());
    }
    speed = glm::vec3(0.0f);
    PlaySound(world(), ThrowSoundOf(projectile));
    return &projectile;
}

}  // namespace game
