#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/base/Enums.h"

namespace engine {
class GameObject;
}

namespace game {

class CustomItem;
class CustomAmmunitionItem;
class CustomHostageItem;
class CustomPlayerItem;
class CustomRopeItem;

// The skin catalogue: which skins of the four categories are unlocked, which one of each is selected, and
// from which category the next free skin is given. It finds the shop's tiles when it starts, listens to
// them and keeps their state in the store. Skins are given away in a rotation of categories (ammunition,
// player, hostage, rope, then ammunition again), one per real unlock, skipping a category with nothing
// left; within a category the skin is drawn at random. One per scene, reached through Instance().
// The skinnable objects of gameplay/ read the current types (one of the exceptions in docs/game.md).
class CustomizationManager final : public engine::Component {
    ENGINE_TYPE(CustomizationManager, engine::Component)

public:
    static constexpr const char* CURRENT_SKIN_ID_TYPE = "CurrentSkinIdType";
    // Category indices of currentIdSkinType and GetLockedItemsFromTypeIndex (not the shop's tab order).
    static constexpr int32_t kAmmunitionCategory = 0;
    static constexpr int32_t kPlayerCategory = 1;
    static constexpr int32_t kHostageCategory = 2;
    static constexpr int32_t kRopeCategory = 3;

    // The current type of each category: as the scene sets them until start-up, then always the selections.
    Enums::Customization::PlayerType playerType = Enums::Customization::PlayerType::Default;
    Enums::Customization::HostageType hostageType = Enums::Customization::HostageType::Default;
    Enums::Customization::RopeType ropeType = Enums::Customization::RopeType::Rope;
    Enums::Customization::AmmunitionType ammunitionType = Enums::Customization::AmmunitionType::Arrow;

    // The tiles of each category are the active tiles of that kind below these, in hierarchy order; the
    // first of each must be the default skin (type value 0).
    engine::Ref<engine::GameObject> customPlayerItemsContainer;
    engine::Ref<engine::GameObject> customHostageItemsContainer;
    engine::Ref<engine::GameObject> customRopeItemsContainer;
    engine::Ref<engine::GameObject> customAmmunationItemsContainer;
    // Shows every tile unlocked at start-up; stores nothing.
    bool allUnlock = false;

    // Built at start-up.
    std::vector<engine::Ref<CustomPlayerItem>> customPlayerItems;
    std::vector<engine::Ref<CustomHostageItem>> customHostageItems;
    std::vector<engine::Ref<CustomRopeItem>> customRopeItems;
    std::vector<engine::Ref<CustomAmmunitionItem>> customAmmunitionItems;
    // 0..3, the category the next free skin is offered from; persisted.
    int32_t currentIdSkinType = 0;

    static CustomizationManager* Instance() { return instance.Get(); }
    // The catalogue as a skinnable object reads its current type: Instance(), or nullptr without one. Until
    // the catalogue has started its types are the scene's, not the stored selections, so a read that early
    // (the catalogue stands after LevelManager in the scene) logs an error naming the reader and the catalogue.
    static const CustomizationManager* InstanceFor(const engine::Component& reader);

    Enums::Customization::PlayerType PlayerType() const { return playerType; }
    Enums::Customization::HostageType HostageType() const { return hostageType; }
    Enums::Customization::RopeType RopeType() const { return ropeType; }
    Enums::Customization::AmmunitionType AmmunitionType() const { return ammunitionType; }

    int32_t CurrentPlayerTypeId() const { return currentPlayerTypeId; }
    int32_t CurrentHostageTypeId() const { return currentHostageTypeId; }
    int32_t CurrentRopeTypeId() const { return currentRopeTypeId; }
    int32_t CurrentAmmunitionTypeId() const { return currentAmmunitionTypeId; }

    // True while at least one non-default skin of any category is locked in the store (a tile shown
    // unlocked only by allUnlock still counts as locked).
    bool GetUnlockAccessibility() const;
    // GetUnlockAccessibility of the catalogue standing now; false while there is none.
    static bool AnySkinLocked() {
        const CustomizationManager* catalogue = instance.Get();
        return catalogue && catalogue->GetUnlockAccessibility();
    }
    // The next skin to give away: a random locked tile of the category in turn, moving the turn on (and
    // storing it) past categories with nothing locked. Callers check GetUnlockAccessibility first; with
    // nothing locked it returns nullptr and stores nothing.
    CustomItem* GetRandomLockedItem();

    // A second manager removes its whole object.
    void Awake() override;
    // Finds and subscribes the tiles, shows the stored unlocks, reads the selections and highlights them.
    // Writes nothing to the store.
    void Start() override;
    void OnDestroy() override;

    static void DeclareFields(engine::FieldList<CustomizationManager>& f);

private:
    // One row of the category table (in the source): where a category keeps its tiles, selection, current
    // type and store keys.
    template <typename Item, typename Enum>
    struct Category;
    // Calls fn with each row, in the order start-up, loading and saving visit the categories.
    template <typename Fn>
    static void ForEachCategory(Fn&& fn);
    // Calls fn with the row of the category whose tiles are Item.
    template <typename Item, typename Fn>
    static void WithCategory(Fn&& fn);

    void LoadData();
    void SaveData();
    // The current types become the selections.
    void UpdateCurrentTypes();
    void NextIdSkinType();
    std::vector<CustomItem*> GetLockedItemsFromTypeIndex(int32_t idType) const;

    // The steps of the four categories, each given its row.
    template <typename C>
    void CollectTiles(const C& category);
    template <typename C>
    void ShowStoredUnlocks(const C& category);
    template <typename C>
    void ValidateSelection(const C& category);
    template <typename C>
    void HighlightSelection(const C& category);
    template <typename C>
    void AppendLocked(const C& category, std::vector<CustomItem*>& out) const;

    // The handlers of every tile's OnUnlocked and of its kind's selection event.
    template <typename Item>
    void Item_OnUnlocked(CustomItem& item, bool restartLevel, bool notSelect);
    template <typename Item>
    void Item_OnSelected(Item& item);

    static inline engine::Ref<CustomizationManager> instance;

    int32_t currentPlayerTypeId = 0;
    int32_t currentHostageTypeId = 0;
    int32_t currentRopeTypeId = 0;
    int32_t currentAmmunitionTypeId = 0;
    // Set at the end of Start, once the current types are the stored selections.
    bool started = false;
};

}  // namespace game
