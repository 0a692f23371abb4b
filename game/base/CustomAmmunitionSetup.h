#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "game/base/Enums.h"

namespace engine {
class GameObject;
}

namespace game {

// How one projectile skin is thrown: the animator's aim and shoot parameters for the weapon, the
// projectile template, where it spawns and the weapon items switched on for it.
struct CustomAmmunitionSetup {
    static constexpr const char* kTypeName = "CustomAmmunitionSetup";

    Enums::Customization::AmmunitionType AmmunitionType = Enums::Customization::AmmunitionType::Arrow;
    // Names of the animator's boolean parameters.
    std::string AimAnimName;
    std::string ShootAnimName;
    engine::Ref<engine::GameObject> AmmunitionPrefab;
    // The spawn point of the projectile (an object of the player's rig).
    engine::Ref<engine::GameObject> ShootPos;
    std::vector<engine::Ref<engine::GameObject>> OtherItems;

    static void DeclareFields(engine::FieldList<CustomAmmunitionSetup>& f);
};

}  // namespace game
