/*
 * Drives the skin shop's rewarded unlock, from offering the video to handing over the skin. A
 * rewarded video leads to OnRewardedClosed, which draws a locked item, keeps it in customItem and
 * opens the overlay. The item is unlocked only later, in ClaimButton_OnClick, which also closes
 * the overlay. The offer is shown or hidden according to what is still locked, and the ad banner
 * is hidden while the window is open.
 */
#include "game/meta/ShopWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeDefinition.h"
#include "game/ads_analytics/MyAdsManager.h"
#include "game/ads_analytics/MyAnalyticsManager.h"
#include "game/meta/CustomItem.h"
#include "game/meta/CustomizationManager.h"
#include "game/meta/GiftItemViewer.h"
#include "game/meta/ShopRewardForAds.h"
#include "game/meta/TabsHandler.h"
#include "game/ui/Button.h"
#include "game/ui/SparkleEffect.h"

namespace game {

ENGINE_DEFINE_TYPE(ShopWindow)

void ShopWindow::DeclareFields(engine::FieldList<ShopWindow>& f) {
    f("tabsHandler", &ShopWindow::tabsHandler)("closeButton", &ShopWindow::closeButton)(
        "unlockForRewardButtonContainer", &ShopWindow::unlockForRewardButtonContainer)(
        "unlockForRewardButton", &ShopWindow::unlockForRewardButton)("shopRewardForAds", &ShopWindow::shopRewardForAds)(
        "rewardEffects", &ShopWindow::rewardEffects);
}

// Any tab outside 0..3 gives null, including the -1 used when there is no tabs handler, and the
// caller then logs nothing.
const char* ShopWindow::RewardedEventOfTab(int32_t tabNumber) {
    switch (tabNumber) {
        case 0: return "RV_menueShooter";
        case 1: return "RV_menueDummies";
        case 2: return "RV_menueRopes";
        case 3: return "RV_menueWeapon";
        default: return nullptr;
    }
}

void ShopWindow::Enable(bool enabled) {
    CanvasGroupBased::Enable(enabled);
    if (!enabled) {
        MyAdsManager::BannerShow();
        return;
    }
    // The lock state is read on each opening, because skins can also be unlocked elsewhere, for
    // example in the chest room.
    const bool locked = CustomizationManager::AnySkinLocked();
    ShowUnlockOffer(locked);
    if (Button* button = unlockForRewardButton.Get()) button->gameObject().SetActive(locked);
    MyAdsManager::BannerHide();
}

void ShopWindow::Start() {
    // With nothing locked at start there is no video to offer, so neither the button's handler nor
    // the overlay is set up.
    if (!CustomizationManager::AnySkinLocked()) return;
    if (Button* button = unlockForRewardButton.Get()) {
        button->OnClick.Add(this, &ShopWindow::UnlockForRewardButton_OnClick);
    }
    if (ShopRewardForAds* overlay = shopRewardForAds.Get()) {
        overlay->Enable(false);
        if (GiftItemViewer* viewer = overlay->GiftItemViewer()) viewer->Hide();
    }
}

void ShopWindow::OnEnable() {
    // The button stays unusable until OnRewardedLoaded reports a video, and it is switched off
    // before that handler is registered.
    if (Button* button = unlockForRewardButton.Get()) button->SetInteractable(false);
    MyAdsManager::RewardedEnable(this, &ShopWindow::OnRewardedLoaded);
}

void ShopWindow::OnDisable() { MyAdsManager::RewardedDisable(this, &ShopWindow::OnRewardedLoaded); }

void ShopWindow::OnRewardedLoaded() {
    if (Button* button = unlockForRewardButton.Get()) button->SetInteractable(true);
}

void ShopWindow::UnlockForRewardButton_OnClick() {
    // The callback holds a Ref because the window may be destroyed while the video plays.
    engine::Ref<ShopWindow> self = this;
    MyAdsManager::RewardedShow(
        [self](bool rewarded) {
            if (ShopWindow* window = self.Get()) window->OnRewardedClosed(rewarded);
        },
        MyAdsManager::kDefaultPlace);
    if (Button* button = unlockForRewardButton.Get()) button->SetInteractable(false);
}

void ShopWindow::OnRewardedClosed(bool rewarded) {
    if (!rewarded) return;
    CustomizationManager* catalogue = CustomizationManager::Instance();
    // The item is only chosen here. Both the prize and the overlay are needed to go on, since
    // without the overlay there would be no claim button to hand the item over.
    CustomItem* prize = catalogue && catalogue->GetUnlockAccessibility() ? catalogue->GetRandomLockedItem() : nullptr;
    ShopRewardForAds* overlay = shopRewardForAds.Get();
    if (!prize || !overlay) {
        engine::Log::Error("ShopWindow on \"{}\": a rewarded unlock found {}", gameObject().Name(),
                           prize ? "no prize overlay" : "nothing locked to give");
        return;
    }
    overlay->Enable(true);
    // Kept as a Ref until the claim; a second reward before then replaces it with the newly drawn
    // item.
    customItem = prize;
    if (GiftItemViewer* viewer = overlay->GiftItemViewer()) {
        viewer->SetIcon(prize->Icon());
        viewer->Show();
    }
    if (SparkleEffect* effects = rewardEffects.Get()) effects->Play();
    if (Button* claim = overlay->ClaimButton()) {
        claim->gameObject().SetActive(true);
        // Two videos before a claim must not leave the claim button holding the handler twice.
        claim->OnClick.Remove(this, &ShopWindow::ClaimButton_OnClick);
        claim->OnClick.Add(this, &ShopWindow::ClaimButton_OnClick);
    }
    ShowUnlockOffer(catalogue->GetUnlockAccessibility());
    const int32_t tab = tabsHandler ? tabsHandler->CurrentTabNumber() : -1;
    if (const char* event = RewardedEventOfTab(tab)) MyAnalyticsManager::Log(event, "");
}

void ShopWindow::ClaimButton_OnClick() {
    ShopRewardForAds* overlay = shopRewardForAds.Get();
    if (overlay) {
        overlay->Enable(false);
        // Taking the handler off ends this claim's subscription; the next reward adds it again.
        if (Button* claim = overlay->ClaimButton()) claim->OnClick.Remove(this, &ShopWindow::ClaimButton_OnClick);
    }
    // The unlock comes before the check below, so that claiming the last locked skin withdraws the
    // offer straight away.
    if (CustomItem* prize = customItem.Get()) prize->Unlock(true, false);
    customItem.Reset();
    if (overlay) {
        if (GiftItemViewer* viewer = overlay->GiftItemViewer()) viewer->Hide();
    }
    if (SparkleEffect* effects = rewardEffects.Get()) effects->Stop();
    if (!CustomizationManager::AnySkinLocked()) {
        if (overlay) {
            if (Button* claim = overlay->ClaimButton()) claim->gameObject().SetActive(false);
        }
        ShowUnlockOffer(false);
    }
}

// This switches the container, while Enable also switches the button itself, so the button shows
// only when both are on.
void ShopWindow::ShowUnlockOffer(bool shown) const {
    if (engine::GameObject* container = unlockForRewardButtonContainer.Get()) container->SetActive(shown);
}

}  // namespace game
