#include "game/meta/MetaTypes.h"

#include "engine/core/TypeInfo.h"
#include "game/meta/ChestScreen.h"
#include "game/meta/CustomAmmunitionItem.h"
#include "game/meta/CustomHostageItem.h"
#include "game/meta/CustomPlayerItem.h"
#include "game/meta/CustomRopeItem.h"
#include "game/meta/CustomizationManager.h"
#include "game/meta/Key.h"
#include "game/meta/KeyManager.h"
#include "game/meta/KeysIndicator.h"
#include "game/meta/ShopWindow.h"

namespace game {

void RegisterMetaTypes() {
    using engine::TypeRegistry;
    TypeRegistry::Register<CustomizationManager>();
    TypeRegistry::Register<CustomPlayerItem>();
    TypeRegistry::Register<CustomHostageItem>();
    TypeRegistry::Register<CustomRopeItem>();
    TypeRegistry::Register<CustomAmmunitionItem>();
    TypeRegistry::Register<ChestScreen>();
    TypeRegistry::Register<Key>();
    TypeRegistry::Register<KeyManager>();
    TypeRegistry::Register<KeysIndicator>();
    TypeRegistry::Register<ShopWindow>();
}

}  // namespace game
