#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "game/ui/CanvasGroupBased.h"

namespace engine {
class GameObject;
}

namespace game {

class Button;
class CustomItem;
class ShopRewardForAds;
class SparkleEffect;
class TabsHandler;

// The shop window of the main screen: the skin tiles of the catalogue on four tab pages, where a tap on an
// unlocked tile selects it, and a button that unlocks one more skin for a rewarded video. The catalogue
// draws that skin; the prize overlay shows it and its claim button unlocks and selects it, which rebuilds
// the level. Opening and closing the window (and the frame rate that goes with it) is done by GameManager
// through the main screen's shop button and this window's close button; the banner hides while it is open.
class ShopWindow : public CanvasGroupBased {
    ENGINE_TYPE(ShopWindow, CanvasGroupBased)

public:
    // The analytics event of a rewarded unlock, by the tab the user was on (not the prize's category).
    static const char* RewardedEventOfTab(int32_t tabNumber);

    engine::Ref<game::TabsHandler> tabsHandler;
    engine::Ref<game::Button> closeButton;
    engine::Ref<engine::GameObject> unlockForRewardButtonContainer;
    engine::Ref<game::Button> unlockForRewardButton;
    engine::Ref<game::ShopRewardForAds> shopRewardForAds;
    engine::Ref<game::SparkleEffect> rewardEffects;

    game::Button* CloseButton() const { return closeButton.Get(); }
    // The tile drawn for the pending prize, until it is claimed.
    game::CustomItem* PendingPrize() const { return customItem.Get(); }

    // Shows or hides at once; the unlock button is there only while something is locked.
    void Enable(bool enabled) override;

    // Wires the unlock button and hides the prize overlay, unless nothing is locked.
    void Start() override;
    // The unlock button waits for a rewarded video while the window's object is on.
    void OnEnable() override;
    void OnDisable() override;

    static void DeclareFields(engine::FieldList<ShopWindow>& f);

private:
    void UnlockForRewardButton_OnClick();
    void OnRewardedLoaded();
    void OnRewardedClosed(bool rewarded);
    void ClaimButton_OnClick();
    void ShowUnlockOffer(bool shown) const;

    engine::Ref<game::CustomItem> customItem;
};

}  // namespace game
