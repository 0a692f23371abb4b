#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/base/CustomAmmunitionSetup.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// The weapon under the player: wears the selected projectile skin and, on Shoot, launches one copy of the
// skin's projectile template from the skin's spawn point, in the plane z = -0.5, under the live level.
class Ammunition : public engine::Component {
    ENGINE_TYPE(Ammunition, engine::Component)

public:
    static constexpr float kPower = 5.0f;
    static constexpr float kFlightZ = -0.5f;

    std::vector<game::CustomAmmunitionSetup> customAmmunitionSetups;
    // Replaced at start by the chosen skin's spawn point.
    engine::Ref<engine::GameObject> shootPos;

    float Power() const { return power; }
    // The launch velocity of a shot aimed with `direction` from a weapon of `power`: what Shoot gives the
    // projectile and what the aiming's dotted path draws, so the preview cannot drift from the flight.
    static glm::vec3 LaunchVelocity(const glm::vec3& direction, float power) { return direction * power; }
    // The spawn point of projectiles; the weapon's own transform until a skin gives one.
    engine::Transform* ShootPos() const;
    const game::CustomAmmunitionSetup* CustomAmmunitionSetup() const { return customAmmunitionSetup; }

    // Spawns and launches one projectile with LaunchVelocity(direction, Power()); returns it (nullptr when
    // the weapon has no skin or the skin no projectile).
    engine::GameObject* Shoot(const glm::vec3& direction);

    void Start() override;

    static void DeclareFields(engine::FieldList<Ammunition>& f);

private:
    float power = kPower;
    const game::CustomAmmunitionSetup* customAmmunitionSetup = nullptr;
    glm::vec3 speed{0.0f};
};

}  // namespace game
