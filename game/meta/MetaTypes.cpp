#include "game/meta/MetaTypes.h"

#include "engine/core/TypeInfo.h"
#include "game/meta/CustomAmmunitionItem.h"
#include "game/meta/CustomHostageItem.h"
#include "game/meta/CustomPlayerItem.h"
#include "game/meta/CustomRopeItem.h"
#include "game/meta/CustomizationManager.h"

namespace game {

void RegisterMetaTypes() {
    using engine::TypeRegistry;
    TypeRegistry::Register<CustomizationManager>();
    TypeRegistry::Register<CustomPlayerItem>();
    TypeRegistry::Register<CustomHostageItem>();
    TypeRegistry::Register<CustomRopeItem>();
    TypeRegistry::Register<CustomAmmunitionItem>();
}

}  // namespace game
