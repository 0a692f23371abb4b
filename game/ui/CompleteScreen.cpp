/*
 * Runs the level-complete screen as a chain of timed routines and button callbacks. Enable(true)
 * starts FillGiftWithDuration, which moves the gift bar and, by the percents reached, puts up the
 * bonus offer or the prize offer. The ad callbacks then swap the buttons, and a rewarded bonus
 * goes through FillAfterClaim for a further step. These steps share customItem, the prize on
 * offer, and isProgressResetting, which carries a claim over to the continue button. The
 * giftManager reference is read again after a wait, since it may have emptied meanwhile.
 */
#include "game/ui/CompleteScreen.h"

#include <string>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeDefinition.h"
#include "engine/ui/Text.h"
#include "game/ads_analytics/MyAdsManager.h"
#include "game/ads_analytics/MyAnalyticsManager.h"
#include "game/base/Statistics.h"
#include "game/core/GameManager.h"
#include "game/meta/ChestScreen.h"
#include "game/meta/CustomItem.h"
#include "game/meta/CustomizationManager.h"
#include "game/meta/GiftItemViewer.h"
#include "game/meta/GiftManager.h"
#include "game/ui/Button.h"

namespace game {

ENGINE_DEFINE_TYPE(CompleteScreen)

namespace {

bool Shown(const engine::Ref<Button>& button) { return button && button->IsShown(); }

}  // namespace

void CompleteScreen::DeclareFields(engine::FieldList<CompleteScreen>& f) {
    // customItem and isProgressResetting are left out because they are run-time state, filled in
    // during a visit.
    f("text", &CompleteScreen::text)("giftManager", &CompleteScreen::giftManager)(
        "giftShowDuration", &CompleteScreen::giftShowDuration)("chestScreen", &CompleteScreen::chestScreen)(
        "getBonusProgressButton", &CompleteScreen::getBonusProgressButton)("claimButton", &CompleteScreen::claimButton)(
        "noThanksButton", &CompleteScreen::noThanksButton)("looseItButton", &CompleteScreen::looseItButton)(
        "nextLevelButton", &CompleteScreen::nextLevelButton)("continueButton", &CompleteScreen::continueButton);
}

void CompleteScreen::UpdateCompleteText() {
    if (engine::Text* headline = text.Get()) headline->SetText(fmt::format("LEVEL {} COMPLETE!", Statistics::Level()));
}

void CompleteScreen::Start() {
    // Read once, at start: with no skin locked the gift buttons get no handlers, and Enable passes
    // the same question on to its routine, which then offers nextLevelButton alone.
    if (CustomizationManager::AnySkinLocked()) {
        ReportMissingGiftReferences();
        if (GiftManager* gift = giftManager.Get()) gift->OnUnlock.Add(this, &CompleteScreen::GiftManager_OnUnlock);
        const auto subscribe = [this](const engine::Ref<Button>& button, void (CompleteScreen::*handler)()) {
            if (Button* b = button.Get()) b->OnClick.Add(this, handler);
        };
        subscribe(getBonusProgressButton, &CompleteScreen::GetBonusProgressButton_OnClick);
        subscribe(claimButton, &CompleteScreen::ClaimButton_OnClick);
        subscribe(noThanksButton, &CompleteScreen::NoThanksButton_OnClick);
        // Both buttons decline, so they share a handler. FillGiftWithDuration uses looseItButton
        // to turn down a prize and noThanksButton to turn down a bonus step.
        subscribe(looseItButton, &CompleteScreen::NoThanksButton_OnClick);
        subscribe(continueButton, &CompleteScreen::ContinueButton_OnClick);
        HideAllButtons();
    }
    if (Button* next = nextLevelButton.Get()) next->OnClick.Add(this, &CompleteScreen::NextLevelButton_OnClick);
    else engine::Log::Error("CompleteScreen on \"{}\": nextLevelButton is not set", gameObject().Name());
}

void CompleteScreen::OnEnable() {
    // Both buttons lead to a rewarded video, so they stay greyed until OnRewardedLoaded reports
    // one. OnDisable has to name the same object and method to end the subscription.
    if (Button* claim = claimButton.Get()) claim->SetInteractable(false);
    if (Button* bonus = getBonusProgressButton.Get()) bonus->SetInteractable(false);
    MyAdsManager::RewardedEnable(this, &CompleteScreen::OnRewardedLoaded);
}

void CompleteScreen::OnDisable() { MyAdsManager::RewardedDisable(this, &CompleteScreen::OnRewardedLoaded); }

void CompleteScreen::OnRewardedLoaded() {
    if (Button* claim = claimButton.Get()) claim->SetInteractable(true);
    if (Button* bonus = getBonusProgressButton.Get()) bonus->SetInteractable(true);
}

void CompleteScreen::Enable(bool enabled) {
    // The base goes first so that IsShown already gives the new value when ShowLater asks for it.
    CanvasGroupBased::Enable(enabled);
    if (!enabled) {
        HideAllButtons();
        return;
    }
    // The lock state is handed over as a value, so the routine keeps to one path even if the last
    // skin is unlocked during its wait.
    StartRoutine(FillGiftWithDuration(CustomizationManager::AnySkinLocked()));
    isProgressResetting = false;
}

void CompleteScreen::HideAllButtons() const {
    for (const auto* button : {&getBonusProgressButton, &claimButton, &noThanksButton, &looseItButton, &nextLevelButton,
                               &continueButton}) {
        SetShown(*button, false);
    }
}

// With the default giftShowDuration of 1 s the bar moves at 1 s. If a further step still fits, the
// bonus button comes at once and noThanksButton at 4 s. If the bar is full, the gift and
// claimButton come at 1.5 s and looseItButton is asked for at 4.5 s.
engine::Routine CompleteScreen::FillGiftWithDuration(bool giftAvailable) {
    GiftManager* gift = giftManager.Get();
    GiftItemViewer* viewer = gift ? gift->GiftItemViewer() : nullptr;
    if (giftAvailable && gift) {
        gift->Enable(true);
        if (viewer) viewer->Enable(false);
    } else {
        HideGift();
    }
    co_await engine::Wait{giftShowDuration};
    // Without a locked skin or a gift manager there is no bar to move, so the routine ends with
    // the plain way on.
    if (!giftAvailable || !giftManager) {
        SetShown(nextLevelButton, true);
        co_return;
    }
    gift = giftManager.Get();
    gift->RisePercents();
    gift->Fill();
    SetShown(claimButton, false);
    SetShown(looseItButton, false);
    const int32_t percents = gift->Percents();
    // At most kFull - kStep means that one more whole step still fits, so a bonus step can be
    // offered without passing kFull.
    if (percents <= GiftManager::kFull - GiftManager::kStep) {
        SetShown(getBonusProgressButton, true);
        co_await ShowLater(noThanksButton);
    } else if (percents == GiftManager::kFull) {
        SetShown(getBonusProgressButton, false);
        SetShown(noThanksButton, false);
        SetShown(continueButton, false);
        // The prize is picked before the wait so that the viewer has its icon by the time ShowGift
        // runs.
        if (CustomizationManager::AnySkinLocked()) PickPrize();
        co_await engine::Wait{kGiftDelay};
        if (GiftManager* shown = giftManager.Get()) shown->ShowGift();
        SetShown(claimButton, true);
        co_await ShowLater(looseItButton);
    } else {
        // 81..99: only from a stored value the bar never writes itself.
        PickPrize();
        gift->ShowGift();
    }
}

// The button is taken by value so that the coroutine holds its own reference through the wait.
// Both conditions are tested after the wait: by then the screen may have been hidden, or an ad
// callback may have put up continueButton, beside which a late decline button would be a second
// way out.
engine::Routine CompleteScreen::ShowLater(engine::Ref<Button> button) {
    co_await engine::Wait{kButtonDelay};
    if (IsShown() && !Shown(continueButton)) SetShown(button, true);
}

// Replaces any earlier pick. customItem ends up empty when there is no catalogue or it gives no
// unlock access; the viewer then keeps its icon, and a later claim unlocks nothing.
void CompleteScreen::PickPrize() {
    CustomizationManager* catalogue = CustomizationManager::Instance();
    customItem = catalogue && catalogue->GetUnlockAccessibility() ? catalogue->GetRandomLockedItem() : nullptr;
    const GiftManager* gift = giftManager.Get();
    GiftItemViewer* viewer = gift ? gift->GiftItemViewer() : nullptr;
    if (viewer && customItem) viewer->SetIcon(customItem->Icon());
}

void CompleteScreen::HideGift() const {
    GiftManager* gift = giftManager.Get();
    if (!gift) return;
    gift->Enable(false);
    if (GiftItemViewer* viewer = gift->GiftItemViewer()) viewer->Hide();
}

// Switches straight to the prize offer, claim or decline, without the delay ShowLater gives.
void CompleteScreen::GiftManager_OnUnlock() {
    SetShown(continueButton, false);
    SetShown(getBonusProgressButton, false);
    SetShown(claimButton, true);
    SetShown(noThanksButton, false);
    SetShown(looseItButton, true);
    SetShown(nextLevelButton, false);
}

void CompleteScreen::GetBonusProgressButton_OnClick() {
    // The callback can outlive this call, so it holds a reference to the screen and checks it
    // instead of capturing a bare this.
    engine::Ref<CompleteScreen> self = this;
    MyAdsManager::RewardedShow(
        [self](bool rewarded) {
            if (CompleteScreen* screen = self.Get()) screen->OnRewardedClosedAfterGetBonusProgress(rewarded);
        },
        MyAdsManager::kDefaultPlace);
    // Stops a second tap from asking for another video; OnRewardedLoaded turns the button on
    // again.
    if (Button* bonus = getBonusProgressButton.Get()) bonus->SetInteractable(false);
}

// A video closed without a reward ends the offers of this visit: only continueButton remains, and
// its presence also holds back a ShowLater still waiting.
void CompleteScreen::OnRewardedClosedAfterGetBonusProgress(bool rewarded) {
    if (rewarded) {
        StartRoutine(FillAfterClaim());
        MyAnalyticsManager::Log(kExtraProgressionEvent, "");
        return;
    }
    SetShown(claimButton, false);
    SetShown(getBonusProgressButton, false);
    SetShown(noThanksButton, false);
    SetShown(looseItButton, false);
    SetShown(continueButton, true);
}

// The extra step earned by a video. The bar moves at once and its result is judged 0.5 s later. If
// it is then full, the gift and claimButton follow at 1 s and noThanksButton is asked for at 4 s.
engine::Routine CompleteScreen::FillAfterClaim() {
    GiftManager* gift = giftManager.Get();
    if (!gift) co_return;
    gift->RisePercents();
    gift->Fill();
    SetShown(getBonusProgressButton, false);
    SetShown(noThanksButton, false);
    SetShown(claimButton, false);
    SetShown(looseItButton, false);
    co_await engine::Wait{kGiftDelay};
    // Hidden a second time because the ShowLater begun by FillGiftWithDuration may have put
    // noThanksButton up during the wait.
    SetShown(getBonusProgressButton, false);
    SetShown(noThanksButton, false);
    gift = giftManager.Get();
    if (!gift) co_return;
    // Short of full there is no prize to claim and the one bonus step has been used, so the visit
    // ends with continueButton.
    if (gift->Percents() != GiftManager::kFull) {
        SetShown(continueButton, true);
        co_return;
    }
    SetShown(continueButton, false);
    if (CustomizationManager::AnySkinLocked()) PickPrize();
    co_await engine::Wait{kGiftDelay};
    if (GiftManager* shown = giftManager.Get()) shown->ShowGift();
    SetShown(claimButton, true);
    co_await ShowLater(noThanksButton);
}

void CompleteScreen::ClaimButton_OnClick() {
    engine::Ref<CompleteScreen> self = this;
    MyAdsManager::RewardedShow(
        [self](bool rewarded) {
            if (CompleteScreen* screen = self.Get()) screen->OnRewardedClosedAfterClaim(rewarded);
        },
        MyAdsManager::kDefaultPlace);
    if (Button* claim = claimButton.Get()) claim->SetInteractable(false);
}

// The prize is given once: it is let go as soon as it is unlocked.
void CompleteScreen::OnRewardedClosedAfterClaim(bool rewarded) {
    CustomItem* prize = customItem.Get();
    // Both are needed: a reward without a picked prize changes no progress, yet the buttons below
    // still switch to continueButton so the player can go on.
    if (rewarded && prize) {
        prize->Unlock(false, false);
        customItem.Reset();
        isProgressResetting = true;
        if (GiftManager* gift = giftManager.Get()) gift->ResetProgress(false);
        // Has to come after Unlock, so that the skin just given no longer counts as locked and the
        // gift goes away with the last one.
        if (!CustomizationManager::AnySkinLocked()) HideGift();
        MyAnalyticsManager::Log(kOpenSkinEvent, "");
    }
    SetShown(claimButton, false);
    SetShown(getBonusProgressButton, false);
    SetShown(noThanksButton, false);
    SetShown(looseItButton, false);
    SetShown(continueButton, true);
}

// The keys must equal kMaxKeys exactly, and with every skin unlocked a full set of keys opens
// nothing.
bool CompleteScreen::ChestRoomDue() const { return Statistics::Keys() == Statistics::kMaxKeys && CustomizationManager::AnySkinLocked(); }

void CompleteScreen::OpenChestRoom() {
    if (ChestScreen* chest = chestScreen.Get()) chest->Enable(true);
    else engine::Log::Error("CompleteScreen on \"{}\": chestScreen is not set", gameObject().Name());
    // Hides this screen and its buttons through the override; routines already started go on,
    // which is why ShowLater checks IsShown.
    Enable(false);
}

void CompleteScreen::PrepareGame() const {
    if (GameManager* manager = GameManager::Instance()) manager->PrepareGame();
    else engine::Log::Error("CompleteScreen on \"{}\": there is no GameManager to go on with", gameObject().Name());
}

void CompleteScreen::Leave() {
    if (ChestRoomDue()) OpenChestRoom();
    else PrepareGame();
}

void CompleteScreen::OnAdsInterstitialClosed() { Leave(); }

void CompleteScreen::NoThanksButton_OnClick() {
    Leave();
    if (Statistics::Level() < kFirstInterstitialLevel) {
        Leave();
    } else if (ChestRoomDue()) {
        OpenChestRoom();
    } else {
        engine::Ref<CompleteScreen> self = this;
        MyAdsManager::InterstitialShow(
            [self] {
                if (CompleteScreen* screen = self.Get()) screen->OnAdsInterstitialClosed();
            },
            MyAdsManager::kDefaultPlace);
    }
    GiftManager* gift = giftManager.Get();
    // A bar still full here means its prize was turned down, so it is reset; a partly filled bar
    // is left as it is for the next level.
    if (gift && gift->Percents() == GiftManager::kFull) gift->ResetProgress(true);
    if (gift && gift->GiftItemViewer()) gift->GiftItemViewer()->Hide();
}

void CompleteScreen::ContinueButton_OnClick() {
    Leave();
    GiftManager* gift = giftManager.Get();
    // Set only when a prize was claimed. Enable(false) returns before it would clear the flag, so
    // it is still valid here after the screen was hidden by OpenChestRoom.
    if (isProgressResetting && gift) {
        gift->ResetProgress(true);
        gift->EnableFullFillingEffects(false);
        HideGift();
        isProgressResetting = false;
    }
    if (CustomizationManager::AnySkinLocked()) return;
    // The gift just claimed was the last locked skin: from now on only the next-level path is offered.
    HideGift();
    if (gift) gift->OnUnlock.Remove(this, &CompleteScreen::GiftManager_OnUnlock);
    const auto unsubscribe = [this](const engine::Ref<Button>& button, void (CompleteScreen::*handler)()) {
        if (Button* b = button.Get()) b->OnClick.Remove(this, handler);
    };
    unsubscribe(getBonusProgressButton, &CompleteScreen::GetBonusProgressButton_OnClick);
    unsubscribe(claimButton, &CompleteScreen::ClaimButton_OnClick);
    unsubscribe(noThanksButton, &CompleteScreen::NoThanksButton_OnClick);
    unsubscribe(continueButton, &CompleteScreen::ContinueButton_OnClick);
}

void CompleteScreen::NextLevelButton_OnClick() {
    Leave();
    const bool chest = ChestRoomDue();
    if (Statistics::Level() < kFirstInterstitialLevel) {
        if (chest) OpenChestRoom();
        else PrepareGame();
        return;
    }
    if (chest) {
        OpenChestRoom();
        return;
    }
    engine::Ref<CompleteScreen> self = this;
    MyAdsManager::InterstitialShow(
        [self] {
            if (CompleteScreen* screen = self.Get()) screen->OnAdsInterstitialClosed();
        },
        MyAdsManager::kDefaultPlace);
}

// Gathers the names so that one log line tells everything, for example "giftManager, claimButton".
// nextLevelButton is not among them because Start reports it separately, with or without a locked
// skin.
void CompleteScreen::ReportMissingGiftReferences() const {
    std::string missing;
    const auto check = [&missing](bool present, const char* name) {
        if (present) return;
        if (!missing.empty()) missing += ", ";
        missing += name;
    };
    check(static_cast<bool>(giftManager), "giftManager");
    check(static_cast<bool>(chestScreen), "chestScreen");
    check(static_cast<bool>(getBonusProgressButton), "getBonusProgressButton");
    check(static_cast<bool>(claimButton), "claimButton");
    check(static_cast<bool>(noThanksButton), "noThanksButton");
    check(static_cast<bool>(looseItButton), "looseItButton");
    check(static_cast<bool>(continueButton), "continueButton");
    if (!missing.empty()) {
        engine::Log::Error("CompleteScreen on \"{}\": references of the gift path not set: {}", gameObject().Name(), missing);
    }
}

}  // namespace game
