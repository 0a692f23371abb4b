/*
 * Runs the four skin categories through one set of templates: each step takes a Category row whose
 * member pointers say which container, tile list, selection and type to work on. Start fills the
 * lists and brings the stored state into the tiles and the current types. After that the tiles'
 * events drive the changes: a real unlock is stored, selects the skin and moves the reward turn
 * on, while a new selection is saved and restarts the level. Unlocks are kept under one store key
 * per tile, selections under one key per category.
 */
#include "game/meta/CustomizationManager.h"

#include <type_traits>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/TypeDefinition.h"
#include "engine/core/World.h"
#include "engine/store/Prefs.h"
#include "game/base/Constants.h"
#include "game/core/LevelManager.h"
#include "game/meta/CustomAmmunitionItem.h"
#include "game/meta/CustomHostageItem.h"
#include "game/meta/CustomPlayerItem.h"
#include "game/meta/CustomRopeItem.h"

namespace game {

ENGINE_DEFINE_TYPE(CustomizationManager)

using Keys = Constants::StoreKeyNames;

// Not "Type": clang takes that name here for the member function Object::Type().
template <typename Item, typename Enum>
struct CustomizationManager::Category {
    using Tile = Item;

    int32_t index;  // as in currentIdSkinType and GetLockedItemsFromTypeIndex
    // A tile's unlock is stored as "<prefix><id>UnlockStatus" = 1.
    const char* unlockKeyPrefix;
    // Holds the selected tile's Id(); a missing key reads as 0, the default skin.
    const char* selectionKey;
    // These are pointers to members, not to objects: a row knows no manager and is applied as
    // this->*category.items, which is why ForEachCategory can be static.
    engine::Ref<engine::GameObject> CustomizationManager::*container;
    std::vector<engine::Ref<Item>> CustomizationManager::*items;
    int32_t CustomizationManager::*selection;
    Enum CustomizationManager::*type;
    engine::Event<Item&> Item::*selected;
};

// Each row has its own type, so fn must be a generic callable and is instantiated once per
// category. Rows come as player, hostage, rope, ammunition, while the indices put ammunition at 0;
// find a category by its index field, not by its position here.
template <typename Fn>
void CustomizationManager::ForEachCategory(Fn&& fn) {
    using M = CustomizationManager;
    using E = Enums::Customization;
    fn(Category<CustomPlayerItem, E::PlayerType>{
        kPlayerCategory, "CustomPlayerType", Keys::CURRENT_PLAYER_TYPE_ID, &M::customPlayerItemsContainer,
        &M::customPlayerItems, &M::currentPlayerTypeId, &M::playerType, &CustomPlayerItem::OnCustomPlayerItemSelected});
    fn(Category<CustomHostageItem, E::HostageType>{
        kHostageCategory, "CustomHostageType", Keys::CURRENT_HOSTAGE_TYPE_ID, &M::customHostageItemsContainer,
        &M::customHostageItems, &M::currentHostageTypeId, &M::hostageType,
        &CustomHostageItem::OnCustomHostageItemSelected});
    fn(Category<CustomRopeItem, E::RopeType>{
        kRopeCategory, "CustomRopeType", Keys::CURRENT_ROPE_TYPE_ID, &M::customRopeItemsContainer, &M::customRopeItems,
        &M::currentRopeTypeId, &M::ropeType, &CustomRopeItem::OnCustomRopeItemSelected});
    fn(Category<CustomAmmunitionItem, E::AmmunitionType>{
        kAmmunitionCategory, "CustomAmmunitionType", Keys::CURRENT_AMMUNITION_TYPE_ID,
        &M::customAmmunationItemsContainer, &M::customAmmunitionItems, &M::currentAmmunitionTypeId,
        &M::ammunitionType, &CustomAmmunitionItem::OnCustomAmmunitionItemSelected});
}

template <typename Item, typename Fn>
void CustomizationManager::WithCategory(Fn&& fn) {
    // The four rows are all visited, but if constexpr discards the call for the other tile
    // classes, so fn is compiled only for the row of Item and may use what only that class has.
    ForEachCategory([&fn](const auto& category) {
        if constexpr (std::is_same_v<typename std::remove_cvref_t<decltype(category)>::Tile, Item>) fn(category);
    });
}

namespace {

template <typename C, typename Item>
std::string UnlockStatusKey(const C& category, const Item& item) {
    // A player tile with id 2 gives "CustomPlayerType2UnlockStatus". The key contains the type's
    // number, so renumbering the enum would attach stored unlocks to other skins.
    return fmt::format("{}{}UnlockStatus", category.unlockKeyPrefix, item.Id());
}

template <typename C, typename Item>
bool CheckUnlockStatus(const C& category, const Item& item) {
    // A key that was never written reads as 0, and a value other than 1 counts as locked too.
    return engine::Prefs::GetInt(UnlockStatusKey(category, item), 0) == 1;
}

template <typename C, typename Item>
void SetUnlockStatus(const C& category, const Item& item) {
    engine::Prefs::SetInt(UnlockStatusKey(category, item), 1);
    // Saved here and not left to SaveData, because Item_OnSelected returns before saving when the
    // tile is already the selected one.
    engine::Prefs::Save();
}

}  // namespace

void CustomizationManager::DeclareFields(engine::FieldList<CustomizationManager>& f) {
    // The tile lists, the selections and the reward turn are not declared: Start fills them from
    // the containers and the store.
    f("playerType", &CustomizationManager::playerType)("hostageType", &CustomizationManager::hostageType)(
        "ropeType", &CustomizationManager::ropeType)("ammunitionType", &CustomizationManager::ammunitionType)(
        "customPlayerItemsContainer", &CustomizationManager::customPlayerItemsContainer)(
        "customHostageItemsContainer", &CustomizationManager::customHostageItemsContainer)(
        "customRopeItemsContainer", &CustomizationManager::customRopeItemsContainer)(
        "customAmmunationItemsContainer", &CustomizationManager::customAmmunationItemsContainer)(
        "allUnlock", &CustomizationManager::allUnlock);
}

const CustomizationManager* CustomizationManager::InstanceFor(const engine::Component& reader) {
    const CustomizationManager* catalogue = Instance();
    if (catalogue && !catalogue->started) {
        engine::Log::Error(
            "{} on \"{}\" reads the skin catalogue on \"{}\" before the catalogue has started, so it wears the "
            "scene's skin instead of the stored one; the catalogue must stand before LevelManager in the scene",
            reader.Type().Name(), reader.gameObject().Name(), catalogue->gameObject().Name());
    }
    // Returned even when it has not started: the error reports the early read but does not stop
    // it, and the reader gets the scene's types.
    return catalogue;
}

void CustomizationManager::Awake() {
    if (CustomizationManager* live = Instance(); live && live != this) {
        // The manager already standing keeps its place; the return leaves instance pointing at it.
        world().Destroy(gameObject());
        return;
    }
    instance = this;
}

void CustomizationManager::OnDestroy() {
    // Compared first, so that a duplicate being destroyed does not clear the reference to the live
    // manager.
    if (Instance() == this) instance.Reset();
}

void CustomizationManager::Start() {
    // The order of these steps matters. Unlocks need the collected tiles, LoadData checks the
    // selections against the tiles' unlocked state, the highlight needs the checked selections,
    // and started may turn true only when the types match them.
    ForEachCategory([this](const auto& category) { CollectTiles(category); });
    ForEachCategory([this](const auto& category) { ShowStoredUnlocks(category); });
    LoadData();
    ForEachCategory([this](const auto& category) { HighlightSelection(category); });
    UpdateCurrentTypes();
    started = true;
}

template <typename C>
void CustomizationManager::CollectTiles(const C& category) {
    using Item = typename C::Tile;
    auto& list = this->*category.items;
    list.clear();
    const engine::GameObject* container = (this->*category.container).Get();
    if (!container) {
        engine::Log::Error("CustomizationManager on \"{}\": the container of the {} tiles is not set",
                           gameObject().Name(), category.unlockKeyPrefix);
        return;
    }
    for (Item* tile : container->GetComponentsInChildren<Item>()) list.emplace_back(tile);
    // Index 0 is never offered as a reward, so only the default skin belongs there.
    if (!list.empty() && list.front()->Id() != 0) {
        engine::Log::Warning("CustomizationManager: the first {} tile \"{}\" is not the default skin",
                             category.unlockKeyPrefix, list.front()->gameObject().Name());
    }
    // Both handlers are bound with Item as their template argument, so an event arrives with its
    // category already settled.
    for (const auto& tile : list) {
        (tile.Get()->*category.selected).Add(this, &CustomizationManager::Item_OnSelected<Item>);
        tile->OnUnlocked.Add(this, &CustomizationManager::Item_OnUnlocked<Item>);
    }
}

template <typename C>
void CustomizationManager::ShowStoredUnlocks(const C& category) {
    // A tile is opened for one of three reasons: allUnlock is set, it is the default (id 0, which
    // needs no key), or its key holds 1.
    for (const auto& tile : this->*category.items) {
        if (!tile) continue;
        // notSelect: the handler returns at once, so showing what is stored writes nothing.
        if (allUnlock || tile->Id() == 0 || CheckUnlockStatus(category, *tile)) tile->Unlock(false, true);
    }
}

void CustomizationManager::LoadData() {
    ForEachCategory([this](const auto& category) {
        this->*category.selection = engine::Prefs::GetInt(category.selectionKey, 0);
    });
    // Taken as stored: 7, for example, matches no category, so its locked list is empty and
    // GetRandomLockedItem moves the turn on to 0.
    currentIdSkinType = engine::Prefs::GetInt(CURRENT_SKIN_ID_TYPE, 0);
    ForEachCategory([this](const auto& category) { ValidateSelection(category); });
}

// A stored selection that names no unlocked tile (a damaged or edited store) would leave the level's
// objects without a look; the default is shown for this run and the store is left as it is.
template <typename C>
void CustomizationManager::ValidateSelection(const C& category) {
    const auto& list = this->*category.items;
    int32_t& selection = this->*category.selection;
    // Without tiles there is nothing to check against, so a container that is not set leaves the
    // stored selection in force.
    if (list.empty()) return;
    for (const auto& tile : list) {
        // Both conditions count: a stored 5 whose tile is still locked falls back to 0 just like a
        // 5 that has no tile.
        if (tile && tile->Id() == selection && tile->IsUnlocked()) return;
    }
    engine::Log::Warning("CustomizationManager: stored \"{}\" = {} names no unlocked skin; showing the default",
                         category.selectionKey, selection);
    selection = 0;
}

template <typename C>
void CustomizationManager::HighlightSelection(const C& category) {
    // Calls Select directly, since Item_OnSelected would return at once for the tile that is
    // already the selection. The first match ends the search, as it does when Item_OnSelected
    // looks for the old tile.
    for (const auto& tile : this->*category.items) {
        if (tile && tile->Id() == this->*category.selection) {
            tile->Select(true);
            return;
        }
    }
}

void CustomizationManager::SaveData() {
    // Writes all four selections whichever one changed, so a default put in by ValidateSelection
    // also reaches the store with the next saved change.
    ForEachCategory([this](const auto& category) {
        engine::Prefs::SetInt(category.selectionKey, this->*category.selection);
    });
    engine::Prefs::Save();
    // Without this the type getters would go on returning the former skin until the next start.
    UpdateCurrentTypes();
}

void CustomizationManager::UpdateCurrentTypes() {
    ForEachCategory([this](const auto& category) {
        using Type = std::remove_reference_t<decltype(this->*category.type)>;
        this->*category.type = static_cast<Type>(this->*category.selection);
    });
}

// The turn runs 0, 1, 2, 3 and back to 0, and each move is stored at once.
void CustomizationManager::NextIdSkinType() {
    // Compared before adding: the stored index may be any value, the largest among them.
    currentIdSkinType = currentIdSkinType >= kRopeCategory ? kAmmunitionCategory : currentIdSkinType + 1;
    engine::Prefs::SetInt(CURRENT_SKIN_ID_TYPE, currentIdSkinType);
    engine::Prefs::Save();
}

template <typename C>
void CustomizationManager::AppendLocked(const C& category, std::vector<CustomItem*>& out) const {
    const auto& list = this->*category.items;
    // Starts at 1 because slot 0 belongs to the default skin: its start-up unlock writes no key,
    // so it would be counted as locked.
    for (size_t i = 1; i < list.size(); ++i) {
        if (auto* tile = list[i].Get(); tile && !CheckUnlockStatus(category, *tile)) out.push_back(tile);
    }
}

std::vector<CustomItem*> CustomizationManager::GetLockedItemsFromTypeIndex(int32_t idType) const {
    // An idType outside 0..3 matches no row and gives an empty list. The pointers are borrowed
    // from the tile lists; the caller owns none of them.
    std::vector<CustomItem*> locked;
    ForEachCategory([&](const auto& category) {
        if (category.index == idType) AppendLocked(category, locked);
    });
    return locked;
}

bool CustomizationManager::GetUnlockAccessibility() const {
    for (int32_t category : {kPlayerCategory, kHostageCategory, kRopeCategory, kAmmunitionCategory}) {
        if (!GetLockedItemsFromTypeIndex(category).empty()) return true;
    }
    return false;
}

// Every locked tile of the category may be drawn, the last one included, so no skin is held back until it
// is the category's only one left.
CustomItem* CustomizationManager::GetRandomLockedItem() {
    // This check is also what lets the loop below end: with a locked tile somewhere, a turn within
    // 0..3 reaches its category in at most three moves.
    if (!GetUnlockAccessibility()) return nullptr;
    std::vector<CustomItem*> candidates = GetLockedItemsFromTypeIndex(currentIdSkinType);
    // With the turn at 2 and only ammunition skins locked, it moves to 3 and then to 0, storing
    // both moves, and stops there.
    while (candidates.empty()) {
        NextIdSkinType();
        candidates = GetLockedItemsFromTypeIndex(currentIdSkinType);
    }
    // The turn stays on the drawn category; Item_OnUnlocked moves it on once the skin is really
    // unlocked, so a gift that is not taken does not use it up.
    engine::Random random = world().GetRandom().NewGenerator();
    return candidates[static_cast<size_t>(random.Range(0, static_cast<int>(candidates.size())))];
}

template <typename Item>
void CustomizationManager::Item_OnUnlocked(CustomItem& item, bool restartLevel, bool notSelect) {
    // Without this return the start-up display would store an unlock for each tile it opens,
    // overwrite the selections and advance the turn.
    if (notSelect) return;
    // OnUnlocked hands over the base CustomItem; the cast recovers the tile class that the
    // category's row and handlers work with.
    auto* tile = dynamic_cast<Item*>(&item);
    if (!tile) return;
    WithCategory<Item>([&](const auto& category) {
        SetUnlockStatus(category, *tile);
        if (restartLevel) {
            Item_OnSelected(*tile);
        } else {
            // Set directly, because Item_OnSelected would restart the level, which the caller did
            // not ask for.
            this->*category.selection = tile->Id();
            SaveData();
        }
    });
    // Counts from the current turn, not from this tile's category: a player skin unlocked while
    // the turn is 2 sets it to 3.
    NextIdSkinType();
}

template <typename Item>
void CustomizationManager::Item_OnSelected(Item& item) {
    WithCategory<Item>([&](const auto& category) {
        int32_t& selection = this->*category.selection;
        // A tap on the skin already selected ends here, so it does not restart the level.
        if (selection == item.Id()) return;
        // selection still holds the old id and must be overwritten only after this loop, or the
        // former tile could not be found to take its highlight away.
        for (const auto& tile : this->*category.items) {
            if (tile && tile->Id() == selection) {
                tile->Select(false);
                break;
            }
        }
        item.Select(true);
        selection = item.Id();
        // Must come before the restart: it updates the current types, which the rebuilt level's
        // objects read.
        SaveData();
        if (LevelManager* levels = LevelManager::Instance()) levels->RestartLevel();
        else engine::Log::Error("CustomizationManager on \"{}\": there is no LevelManager to rebuild the level", gameObject().Name());
    });
}

}  // namespace game
