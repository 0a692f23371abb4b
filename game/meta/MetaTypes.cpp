/*
 * Makes the components of the meta game known to the engine's TypeRegistry through a single
 * function. It only makes registration calls and keeps no state of its own; the includes above it
 * supply the class definitions that the calls name.
 */
#include "game/meta/MetaTypes.h"

#include "engine/core/TypeInfo.h"
#include "game/meta/Chest.h"
#include "game/meta/ChestScreen.h"
#include "game/meta/CustomAmmunitionItem.h"
#include "game/meta/CustomHostageItem.h"
#include "game/meta/CustomPlayerItem.h"
#include "game/meta/CustomRopeItem.h"
#include "game/meta/CustomizationManager.h"
#include "game/meta/GiftItemViewer.h"
#include "game/meta/GiftManager.h"
#include "game/meta/Key.h"
#include "game/meta/KeyManager.h"
#include "game/meta/KeysIndicator.h"
#include "game/meta/KeysMiniGameHandler.h"
#include "game/meta/ShopRewardForAds.h"
#include "game/meta/ShopWindow.h"
#include "game/meta/TabButton.h"
#include "game/meta/TabsHandler.h"

namespace game {

// A component added to this group needs both its include and a Register line here. Defining its
// type with ENGINE_DEFINE_TYPE in its own source, as Key and KeyManager do, is a separate step
// that does not replace this call.
void RegisterMetaTypes() {
    using engine::TypeRegistry;
    TypeRegistry::Register<CustomizationManager>();
    TypeRegistry::Register<CustomPlayerItem>();
    TypeRegistry::Register<CustomHostageItem>();
    TypeRegistry::Register<CustomRopeItem>();
    TypeRegistry::Register<CustomAmmunitionItem>();
    TypeRegistry::Register<Chest>();
    TypeRegistry::Register<ChestScreen>();
    TypeRegistry::Register<GiftItemViewer>();
    TypeRegistry::Register<GiftManager>();
    TypeRegistry::Register<Key>();
    TypeRegistry::Register<KeyManager>();
    TypeRegistry::Register<KeysIndicator>();
    TypeRegistry::Register<KeysMiniGameHandler>();
    TypeRegistry::Register<ShopRewardForAds>();
    TypeRegistry::Register<ShopWindow>();
    TypeRegistry::Register<TabButton>();
    TypeRegistry::Register<TabsHandler>();
}

}  // namespace game
