#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/ui/CanvasGroupBased.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class Button;
class Chest;
class CustomItem;
class GiftItemViewer;
class KeysIndicator;

// The chest room: each key opens one chest of the row. One chest, drawn at random, holds a locked skin that
// the viewer shows from the start; every other chest pays its coins at once, and three coin pictures fly to
// the total. Out of keys, a rewarded video sets the count to two; the no-thanks button, shown only with no
// key left (after 3 s) or every chest open, leaves the room for the next level. Each showing draws a new
// prize, new amounts and a new prize chest.
class KeysMiniGameHandler : public CanvasGroupBased {
    ENGINE_TYPE(KeysMiniGameHandler, CanvasGroupBased)

public:
    static constexpr int kCoinsPerChest = 3;
    static constexpr float kCoinInterval = 0.2f;
    static constexpr float kCoinGrowSeconds = 0.1f;
    static constexpr float kCoinFlightSeconds = 1.0f;
    static constexpr float kNoThanksDelay = 3.0f;
    static constexpr int32_t kRewardedKeys = 2;
    static constexpr const char* kRewardedKeysEvent = "RV_Key";

    engine::Ref<game::KeysIndicator> keysIndicator;
    engine::Ref<game::GiftItemViewer> giftItemViewer;
    std::vector<engine::Ref<game::Chest>> chests;
    engine::Ref<game::Button> getKeysButton;
    engine::Ref<game::Button> noThanksButton;
    engine::Ref<game::Button> claimButton;
    // The user's coin total.
    engine::Ref<engine::Text> coins;
    // The template of a flying coin (kept hidden), and the coin beside the total where they land.
    engine::Ref<engine::Image> coinImageExample;
    engine::Ref<engine::Image> coinImageHeader;

    // Shows the room set up for a new showing; a room already set up for this showing stays as it is.
    // Hiding it takes the prize back to its place.
    void Enable(bool enabled) override;
    // True while some chest of the row is closed.
    bool GetLockedItems() const;
    game::CustomItem* Prize() const { return customItem.Get(); }
    bool PriceIsShown() const { return priceIsShown; }

    // The room starts hidden.
    void Start() override;
    // The get-keys button waits for a rewarded video while the room's object is on.
    void OnEnable() override;
    void OnDisable() override;

    static void DeclareFields(engine::FieldList<KeysMiniGameHandler>& f);

private:
    void SetUp();
    void Chest_OnClick(game::Chest& chest);
    void ClaimButton_OnClick();
    void GetKeysButton_OnClick();
    void NoThanksButton_OnClick();
    void OnRewardedLoaded();
    void OnRewardedClosed(bool rewarded);
    engine::Routine ClaimCoins(engine::Ref<game::Chest> chest);
    engine::Routine ShowNoThanksButton();
    void FlyCoin(const game::Chest& chest);
    // Out of keys with a chest still closed: the video offer, and the way out 3 s later.
    void OfferKeys();
    void UnsubscribeChests();
    void ShowCoins() const;
    void ShowIndicator(bool shown) const;
    void ReportMissingReferences() const;

    engine::Ref<game::CustomItem> customItem;
    bool isShowed = false;
    // Set while the prize is shown and not yet claimed; chest taps wait for the claim.
    bool priceIsShown = false;
};

}  // namespace game
