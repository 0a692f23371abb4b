#include "game/meta/CustomizationManager.h"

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

// Where each category keeps its tiles, selection, store keys and handlers.
template <>
struct CustomizationCategory<CustomPlayerItem> {
    static constexpr const char* kPrefix = "CustomPlayerType";
    static constexpr const char* kSelectionKey = Keys::CURRENT_PLAYER_TYPE_ID;
    static constexpr auto kContainer = &CustomizationManager::customPlayerItemsContainer;
    static constexpr auto kItems = &CustomizationManager::customPlayerItems;
    static constexpr auto kSelection = &CustomizationManager::currentPlayerTypeId;
    static constexpr auto kSelectedEvent = &CustomPlayerItem::OnCustomPlayerItemSelected;
    static constexpr auto kSelected = &CustomizationManager::CustomPlayerItem_OnCustomPlayerItemSelected;
    static constexpr auto kUnlocked = &CustomizationManager::CustomPlayerItem_OnUnlocked;
};

template <>
struct CustomizationCategory<CustomHostageItem> {
    static constexpr const char* kPrefix = "CustomHostageType";
    static constexpr const char* kSelectionKey = Keys::CURRENT_HOSTAGE_TYPE_ID;
    static constexpr auto kContainer = &CustomizationManager::customHostageItemsContainer;
    static constexpr auto kItems = &CustomizationManager::customHostageItems;
    static constexpr auto kSelection = &CustomizationManager::currentHostageTypeId;
    static constexpr auto kSelectedEvent = &CustomHostageItem::OnCustomHostageItemSelected;
    static constexpr auto kSelected = &CustomizationManager::CustomHostageItem_OnCustomHostageItemSelected;
    static constexpr auto kUnlocked = &CustomizationManager::CustomHostageItem_OnUnlocked;
};

template <>
struct CustomizationCategory<CustomRopeItem> {
    static constexpr const char* kPrefix = "CustomRopeType";
    static constexpr const char* kSelectionKey = Keys::CURRENT_ROPE_TYPE_ID;
    static constexpr auto kContainer = &CustomizationManager::customRopeItemsContainer;
    static constexpr auto kItems = &CustomizationManager::customRopeItems;
    static constexpr auto kSelection = &CustomizationManager::currentRopeTypeId;
    static constexpr auto kSelectedEvent = &CustomRopeItem::OnCustomRopeItemSelected;
    static constexpr auto kSelected = &CustomizationManager::CustomRopeItem_OnCustomRopeItemSelected;
    static constexpr auto kUnlocked = &CustomizationManager::CustomRopeItem_OnUnlocked;
};

template <>
struct CustomizationCategory<CustomAmmunitionItem> {
    static constexpr const char* kPrefix = "CustomAmmunitionType";
    static constexpr const char* kSelectionKey = Keys::CURRENT_AMMUNITION_TYPE_ID;
    static constexpr auto kContainer = &CustomizationManager::customAmmunationItemsContainer;
    static constexpr auto kItems = &CustomizationManager::customAmmunitionItems;
    static constexpr auto kSelection = &CustomizationManager::currentAmmunitionTypeId;
    static constexpr auto kSelectedEvent = &CustomAmmunitionItem::OnCustomAmmunitionItemSelected;
    static constexpr auto kSelected = &CustomizationManager::CustomAmmunitionItem_OnCustomAmmunitionItemSelected;
    static constexpr auto kUnlocked = &CustomizationManager::CustomAmmunitionItem_OnUnlocked;
};

namespace {

template <typename Item>
std::string UnlockStatusKey(const Item& item) {
    return fmt::format("{}{}UnlockStatus", CustomizationCategory<Item>::kPrefix, item.Id());
}

}  // namespace

void CustomizationManager::DeclareFields(engine::FieldList<CustomizationManager>& f) {
    f("playerType", &CustomizationManager::playerType)("hostageType", &CustomizationManager::hostageType)(
        "ropeType", &CustomizationManager::ropeType)("ammunitionType", &CustomizationManager::ammunitionType)(
        "customPlayerItemsContainer", &CustomizationManager::customPlayerItemsContainer)(
        "customHostageItemsContainer", &CustomizationManager::customHostageItemsContainer)(
        "customRopeItemsContainer", &CustomizationManager::customRopeItemsContainer)(
        "customAmmunationItemsContainer", &CustomizationManager::customAmmunationItemsContainer)(
        "allUnlock", &CustomizationManager::allUnlock);
}

void CustomizationManager::Awake() {
    if (CustomizationManager* live = Instance(); live && live != this) {
        world().Destroy(gameObject());
        return;
    }
    instance = this;
}

void CustomizationManager::OnDestroy() {
    if (Instance() == this) instance.Reset();
}

void CustomizationManager::Start() {
    CollectTiles<CustomPlayerItem>();
    CollectTiles<CustomHostageItem>();
    CollectTiles<CustomRopeItem>();
    CollectTiles<CustomAmmunitionItem>();
    ShowStoredUnlocks<CustomPlayerItem>();
    ShowStoredUnlocks<CustomHostageItem>();
    ShowStoredUnlocks<CustomRopeItem>();
    ShowStoredUnlocks<CustomAmmunitionItem>();
    LoadData();
    HighlightSelection<CustomPlayerItem>();
    HighlightSelection<CustomHostageItem>();
    HighlightSelection<CustomRopeItem>();
    HighlightSelection<CustomAmmunitionItem>();
    playerType = static_cast<Enums::Customization::PlayerType>(currentPlayerTypeId);
    hostageType = static_cast<Enums::Customization::HostageType>(currentHostageTypeId);
    ropeType = static_cast<Enums::Customization::RopeType>(currentRopeTypeId);
    ammunitionType = static_cast<Enums::Customization::AmmunitionType>(currentAmmunitionTypeId);
}

template <typename Item>
void CustomizationManager::CollectTiles() {
    using C = CustomizationCategory<Item>;
    auto& list = this->*C::kItems;
    list.clear();
    const engine::GameObject* container = (this->*C::kContainer).Get();
    if (!container) {
        engine::Log::Error("CustomizationManager on \"{}\": the container of the {} tiles is not set",
                           gameObject().Name(), C::kPrefix);
        return;
    }
    for (Item* tile : container->GetComponentsInChildren<Item>()) list.emplace_back(tile);
    // Index 0 is never offered as a reward, so only the default skin belongs there.
    if (!list.empty() && list.front()->Id() != 0) {
        engine::Log::Warning("CustomizationManager: the first {} tile \"{}\" is not the default skin",
                             C::kPrefix, list.front()->gameObject().Name());
    }
    for (const auto& tile : list) {
        (tile.Get()->*C::kSelectedEvent).Add(this, C::kSelected);
        tile->OnUnlocked.Add(this, C::kUnlocked);
    }
}

template <typename Item>
void CustomizationManager::ShowStoredUnlocks() {
    for (const auto& tile : this->*CustomizationCategory<Item>::kItems) {
        if (!tile) continue;
        // notSelect: the handler returns at once, so showing what is stored writes nothing.
        if (allUnlock || tile->Id() == 0 || CheckUnlockStatus(*tile)) tile->Unlock(false, true);
    }
}

void CustomizationManager::LoadData() {
    currentPlayerTypeId = engine::Prefs::GetInt(Keys::CURRENT_PLAYER_TYPE_ID, 0);
    currentHostageTypeId = engine::Prefs::GetInt(Keys::CURRENT_HOSTAGE_TYPE_ID, 0);
    currentRopeTypeId = engine::Prefs::GetInt(Keys::CURRENT_ROPE_TYPE_ID, 0);
    currentAmmunitionTypeId = engine::Prefs::GetInt(Keys::CURRENT_AMMUNITION_TYPE_ID, 0);
    currentIdSkinType = engine::Prefs::GetInt(CURRENT_SKIN_ID_TYPE, 0);
    ValidateSelection<CustomPlayerItem>();
    ValidateSelection<CustomHostageItem>();
    ValidateSelection<CustomRopeItem>();
    ValidateSelection<CustomAmmunitionItem>();
}

// A stored selection that names no unlocked tile (a damaged or edited store) would leave the level's
// objects without a look; the default is shown for this run and the store is left as it is.
template <typename Item>
void CustomizationManager::ValidateSelection() {
    using C = CustomizationCategory<Item>;
    const auto& list = this->*C::kItems;
    int32_t& selection = this->*C::kSelection;
    if (list.empty()) return;
    for (const auto& tile : list) {
        if (tile && tile->Id() == selection && tile->IsUnlocked()) return;
    }
    engine::Log::Warning("CustomizationManager: stored \"{}\" = {} names no unlocked skin; showing the default",
                         C::kSelectionKey, selection);
    selection = 0;
}

template <typename Item>
void CustomizationManager::HighlightSelection() {
    using C = CustomizationCategory<Item>;
    for (const auto& tile : this->*C::kItems) {
        if (tile && tile->Id() == this->*C::kSelection) {
            tile->Select(true);
            return;
        }
    }
}

void CustomizationManager::SaveData() {
    engine::Prefs::SetInt(Keys::CURRENT_PLAYER_TYPE_ID, currentPlayerTypeId);
    engine::Prefs::SetInt(Keys::CURRENT_HOSTAGE_TYPE_ID, currentHostageTypeId);
    engine::Prefs::SetInt(Keys::CURRENT_ROPE_TYPE_ID, currentRopeTypeId);
    engine::Prefs::SetInt(Keys::CURRENT_AMMUNITION_TYPE_ID, currentAmmunitionTypeId);
    engine::Prefs::Save();
    playerType = static_cast<Enums::Customization::PlayerType>(currentPlayerTypeId);
    hostageType = static_cast<Enums::Customization::HostageType>(currentHostageTypeId);
    ropeType = static_cast<Enums::Customization::RopeType>(currentRopeTypeId);
    ammunitionType = static_cast<Enums::Customization::AmmunitionType>(currentAmmunitionTypeId);
}

void CustomizationManager::NextIdSkinType() {
    currentIdSkinType = currentIdSkinType + 1 > kRopeCategory ? kAmmunitionCategory : currentIdSkinType + 1;
    engine::Prefs::SetInt(CURRENT_SKIN_ID_TYPE, currentIdSkinType);
    engine::Prefs::Save();
}

template <typename Item>
bool CustomizationManager::CheckUnlockStatus(const Item& item) const {
    return engine::Prefs::GetInt(UnlockStatusKey(item), 0) == 1;
}

template <typename Item>
void CustomizationManager::SetUnlockStatus(const Item& item) {
    engine::Prefs::SetInt(UnlockStatusKey(item), 1);
    engine::Prefs::Save();
}

template <typename Item>
void CustomizationManager::AppendLocked(std::vector<CustomItem*>& out) const {
    const auto& list = this->*CustomizationCategory<Item>::kItems;
    for (size_t i = 1; i < list.size(); ++i) {
        if (Item* tile = list[i].Get(); tile && !CheckUnlockStatus(*tile)) out.push_back(tile);
    }
}

std::vector<CustomItem*> CustomizationManager::GetLockedItemsFromTypeIndex(int32_t idType) const {
    std::vector<CustomItem*> locked;
    switch (idType) {
        case kAmmunitionCategory: AppendLocked<CustomAmmunitionItem>(locked); break;
        case kPlayerCategory: AppendLocked<CustomPlayerItem>(locked); break;
        case kHostageCategory: AppendLocked<CustomHostageItem>(locked); break;
        case kRopeCategory: AppendLocked<CustomRopeItem>(locked); break;
        default: break;
    }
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
    if (!GetUnlockAccessibility()) return nullptr;
    std::vector<CustomItem*> candidates = GetLockedItemsFromTypeIndex(currentIdSkinType);
    while (candidates.empty()) {
        NextIdSkinType();
        candidates = GetLockedItemsFromTypeIndex(currentIdSkinType);
    }
    engine::Random random = world().GetRandom().NewGenerator();
    return candidates[static_cast<size_t>(random.Range(0, static_cast<int>(candidates.size())))];
}

template <typename Item>
void CustomizationManager::HandleUnlocked(CustomItem& item, bool restartLevel, bool notSelect) {
    using C = CustomizationCategory<Item>;
    if (notSelect) return;
    auto* tile = dynamic_cast<Item*>(&item);
    if (!tile) return;
    SetUnlockStatus(*tile);
    if (restartLevel) {
        (this->*C::kSelected)(*tile);
    } else {
        this->*C::kSelection = tile->Id();
        SaveData();
    }
    NextIdSkinType();
}

template <typename Item>
void CustomizationManager::HandleSelected(Item& item) {
    using C = CustomizationCategory<Item>;
    int32_t& selection = this->*C::kSelection;
    if (selection == item.Id()) return;
    for (const auto& tile : this->*C::kItems) {
        if (tile && tile->Id() == selection) {
            tile->Select(false);
            break;
        }
    }
    item.Select(true);
    selection = item.Id();
    SaveData();
    if (LevelManager* levels = LevelManager::Instance()) levels->RestartLevel();
    else engine::Log::Error("CustomizationManager on \"{}\": there is no LevelManager to rebuild the level", gameObject().Name());
}

bool CustomizationManager::CustomPlayerCheckUnlockStatus(const CustomPlayerItem& item) const { return CheckUnlockStatus(item); }
bool CustomizationManager::CustomHostageCheckUnlockStatus(const CustomHostageItem& item) const { return CheckUnlockStatus(item); }
bool CustomizationManager::CustomRopeCheckUnlockStatus(const CustomRopeItem& item) const { return CheckUnlockStatus(item); }
bool CustomizationManager::CustomAmmunitionCheckUnlockStatus(const CustomAmmunitionItem& item) const {
    return CheckUnlockStatus(item);
}

void CustomizationManager::CustomPlayerSetUnlockStatus(const CustomPlayerItem& item) { SetUnlockStatus(item); }
void CustomizationManager::CustomHostageSetUnlockStatus(const CustomHostageItem& item) { SetUnlockStatus(item); }
void CustomizationManager::CustomRopeSetUnlockStatus(const CustomRopeItem& item) { SetUnlockStatus(item); }
void CustomizationManager::CustomAmmunitionSetUnlockStatus(const CustomAmmunitionItem& item) { SetUnlockStatus(item); }

void CustomizationManager::CustomPlayerItem_OnUnlocked(CustomItem& item, bool restartLevel, bool notSelect) {
    HandleUnlocked<CustomPlayerItem>(item, restartLevel, notSelect);
}
void CustomizationManager::CustomHostageItem_OnUnlocked(CustomItem& item, bool restartLevel, bool notSelect) {
    HandleUnlocked<CustomHostageItem>(item, restartLevel, notSelect);
}
void CustomizationManager::CustomRopeItem_OnUnlocked(CustomItem& item, bool restartLevel, bool notSelect) {
    HandleUnlocked<CustomRopeItem>(item, restartLevel, notSelect);
}
void CustomizationManager::CustomAmmunitionItem_OnUnlocked(CustomItem& item, bool restartLevel, bool notSelect) {
    HandleUnlocked<CustomAmmunitionItem>(item, restartLevel, notSelect);
}

void CustomizationManager::CustomPlayerItem_OnCustomPlayerItemSelected(CustomPlayerItem& item) { HandleSelected(item); }
void CustomizationManager::CustomHostageItem_OnCustomHostageItemSelected(CustomHostageItem& item) { HandleSelected(item); }
void CustomizationManager::CustomRopeItem_OnCustomRopeItemSelected(CustomRopeItem& item) { HandleSelected(item); }
void CustomizationManager::CustomAmmunitionItem_OnCustomAmmunitionItemSelected(CustomAmmunitionItem& item) {
    HandleSelected(item);
}

}  // namespace game
