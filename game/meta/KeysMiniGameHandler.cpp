/*
 * Runs the chest room from set-up to the way out. SetUp draws a prize, locks the chests and marks
 * one of them as the winner; each tap then spends a stored key and leads to coins or to the prize.
 * Chest_OnClick and ClaimButton_OnClick both decide the next step from two facts, whether keys are
 * left and whether closed chests are left. Two flags steer the flow: isShowed stops a second
 * set-up within one showing, and priceIsShown blocks chest taps until the claim. Keys and coins
 * live in Statistics, so they are read again at each step.
 */
#include "game/meta/KeysMiniGameHandler.h"

#include <algorithm>
#include <limits>
#include <string>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeDefinition.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/ads_analytics/MyAdsManager.h"
#include "game/ads_analytics/MyAnalyticsManager.h"
#include "game/base/SoundCue.h"
#include "game/base/Statistics.h"
#include "game/core/GameManager.h"
#include "game/meta/Chest.h"
#include "game/meta/CustomItem.h"
#include "game/meta/CustomizationManager.h"
#include "game/meta/GiftItemViewer.h"
#include "game/meta/KeysIndicator.h"
#include "game/ui/Button.h"

namespace game {

ENGINE_DEFINE_TYPE(KeysMiniGameHandler)

namespace {

// The store holds a plain integer: a balance the game never writes (below zero) counts as none, and a sum
// past the largest integer stays there instead of wrapping round.
int32_t CoinsHeld() {
    const int32_t stored = Statistics::Coins();
    if (stored >= 0) return stored;
    engine::Log::Warning("KeysMiniGameHandler: stored \"{}\" = {} is below 0; read as 0",
                         Constants::StoreKeyNames::COINS, stored);
    // The 0 is stored as well as returned, so the total paid into next starts from a valid
    // balance.
    Statistics::SetCoins(0);
    return 0;
}

int32_t AddCoins(int32_t held, int32_t paid) {
    // The sum is taken in 64 bits before it is capped: 2147483600 held plus 100 paid gives
    // 2147483700, which is returned as 2147483647.
    const int64_t sum = static_cast<int64_t>(held) + paid;
    return static_cast<int32_t>(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max()));
}

}  // namespace

// customItem, isShowed and priceIsShown are not declared here: they are the state of one showing,
// set by SetUp and Enable.
void KeysMiniGameHandler::DeclareFields(engine::FieldList<KeysMiniGameHandler>& f) {
    f("keysIndicator", &KeysMiniGameHandler::keysIndicator)("giftItemViewer", &KeysMiniGameHandler::giftItemViewer)(
        "chests", &KeysMiniGameHandler::chests)("getKeysButton", &KeysMiniGameHandler::getKeysButton)(
        "noThanksButton", &KeysMiniGameHandler::noThanksButton)("claimButton", &KeysMiniGameHandler::claimButton)(
        "coins", &KeysMiniGameHandler::coins)("coinImageExample", &KeysMiniGameHandler::coinImageExample)(
        "coinImageHeader", &KeysMiniGameHandler::coinImageHeader);
}

void KeysMiniGameHandler::Start() {
    ReportMissingReferences();
    // Only the template is switched off; FlyCoin switches each copy on after instantiating it.
    if (engine::Image* coin = coinImageExample.Get()) coin->gameObject().SetActive(false);
    Enable(false);
}

// The button is switched off before the handler is registered, so it becomes usable only through
// OnRewardedLoaded. OnDisable takes the same handler off again.
void KeysMiniGameHandler::OnEnable() {
    if (Button* button = getKeysButton.Get()) button->SetInteractable(false);
    MyAdsManager::RewardedEnable(this, &KeysMiniGameHandler::OnRewardedLoaded);
}

void KeysMiniGameHandler::OnDisable() { MyAdsManager::RewardedDisable(this, &KeysMiniGameHandler::OnRewardedLoaded); }

void KeysMiniGameHandler::OnRewardedLoaded() {
    if (Button* button = getKeysButton.Get()) button->SetInteractable(true);
}

void KeysMiniGameHandler::Enable(bool enabled) {
    CanvasGroupBased::Enable(enabled);
    if (!enabled) {
        if (GiftItemViewer* viewer = giftItemViewer.Get()) viewer->ReturnPrize();
        isShowed = false;
        return;
    }
    // Without this check a repeated Enable(true) would draw another prize and lock chests that the
    // player has already opened. Hiding the room clears the flag, so the next showing is set up
    // afresh.
    if (isShowed) return;
    SetUp();
}

void KeysMiniGameHandler::SetUp() {
    ShowCoins();
    SetShown(getKeysButton, false);
    SetShown(noThanksButton, false);
    SetShown(claimButton, false);
    priceIsShown = false;

    CustomizationManager* catalogue = CustomizationManager::Instance();
    // The catalogue is asked whether anything can be unlocked before an item is drawn. A null
    // result hides the viewer below and leaves no chest marked as the winner.
    customItem = catalogue && catalogue->GetUnlockAccessibility() ? catalogue->GetRandomLockedItem() : nullptr;
    if (GiftItemViewer* viewer = giftItemViewer.Get()) {
        if (CustomItem* prize = customItem.Get()) {
            viewer->SetIcon(prize->Icon());
            viewer->Show();
        } else {
            viewer->Hide();
        }
    }
    // A chest left subscribed by an earlier showing must not hold the handler twice: one tap would spend
    // two keys.
    for (const auto& chest : chests) {
        if (Chest* c = chest.Get()) {
            c->SetCoins();
            c->Lock();
            c->OnClick.Remove(this, &KeysMiniGameHandler::Chest_OnClick);
            c->OnClick.Add(this, &KeysMiniGameHandler::Chest_OnClick);
        }
    }
    // The room is opened only while a skin is locked; without one (a damaged scene) every chest pays coins.
    if (!chests.empty() && customItem) {
        engine::Random random = world().GetRandom().NewGenerator();
        // If the drawn slot holds no chest, nothing is marked and the showing has no prize chest.
        if (Chest* prizeChest = chests[static_cast<size_t>(random.Range(0, static_cast<int>(chests.size())))].Get()) {
            prizeChest->WithAward = true;
        }
    }
    // Removing the handler before adding it keeps one subscription per button, although SetUp runs
    // again for every new showing.
    const auto attach = [this](const engine::Ref<Button>& button, void (KeysMiniGameHandler::*handler)()) {
        if (Button* b = button.Get()) {
            b->OnClick.Remove(this, handler);
            b->OnClick.Add(this, handler);
        }
    };
    attach(getKeysButton, &KeysMiniGameHandler::GetKeysButton_OnClick);
    attach(noThanksButton, &KeysMiniGameHandler::NoThanksButton_OnClick);
    attach(claimButton, &KeysMiniGameHandler::ClaimButton_OnClick);
    isShowed = true;
}

bool KeysMiniGameHandler::GetLockedItems() const {
    // Unset slots do not count as closed, and an empty row gives false, so neither can keep the
    // room waiting for a chest that cannot be tapped.
    return std::any_of(chests.begin(), chests.end(), [](const engine::Ref<Chest>& chest) { return chest && !chest->Opened; });
}

// The key is spent before the outcome is decided, so the checks further down see the reduced
// count. With 1 key and several closed chests, the tap takes the count to 0 and ends in OfferKeys.
void KeysMiniGameHandler::Chest_OnClick(Chest& chest) {
    if (Statistics::Keys() <= 0 || priceIsShown) return;
    chest.Unlock();
    Statistics::SetKeys(Statistics::Keys() - 1);
    if (KeysIndicator* indicator = keysIndicator.Get()) indicator->UpdateInfo();
    chest.OnClick.Remove(this, &KeysMiniGameHandler::Chest_OnClick);
    // The winning chest returns early: it pays no coins, and the choice of what comes next is left
    // to ClaimButton_OnClick.
    if (chest.WithAward) {
        if (GiftItemViewer* viewer = giftItemViewer.Get()) viewer->ShowPrize();
        SetShown(claimButton, true);
        SetShown(getKeysButton, false);
        SetShown(noThanksButton, false);
        ShowIndicator(false);
        priceIsShown = true;
        return;
    }
    StartRoutine(ClaimCoins(&chest));
    const bool closedLeft = GetLockedItems();
    // With a key and a closed chest left, the room simply waits for the next tap. With closed
    // chests but no key it offers the video, and with every chest open only the way out remains.
    if (closedLeft && Statistics::Keys() > 0) return;
    if (closedLeft) {
        OfferKeys();
        return;
    }
    ShowIndicator(false);
    SetShown(getKeysButton, false);
    SetShown(noThanksButton, true);
}

void KeysMiniGameHandler::OfferKeys() {
    ShowIndicator(false);
    SetShown(getKeysButton, true);
    StartRoutine(ShowNoThanksButton());
}

engine::Routine KeysMiniGameHandler::ClaimCoins(engine::Ref<Chest> chest) {
    const Chest* opened = chest.Get();
    if (!opened) co_return;
    // The whole amount is stored before the first wait, so stopping this routine later loses only
    // coin pictures and sounds, not the payment.
    Statistics::SetCoins(AddCoins(CoinsHeld(), opened->Coins()));
    ShowCoins();
    for (int i = 0; i < kCoinsPerChest; ++i) {
        // The chest is looked up again on each pass because it may have been destroyed during the
        // wait. Coins leave at 0, 0.2 and 0.4 s, so the last one lands about 1.4 s after the first
        // leaves.
        if (const Chest* from = chest.Get()) FlyCoin(*from);
        PlaySound(world(), sounds::kCoin);
        co_await engine::Wait{kCoinInterval};
    }
}

// The coin and the header sit under different parents; both ends are taken in canvas units and the flight
// is laid out in the coin's own parent.
void KeysMiniGameHandler::FlyCoin(const Chest& chest) {
    const engine::Image* example = coinImageExample.Get();
    const engine::Image* header = coinImageHeader.Get();
    const auto* from = chest.GetComponent<engine::RectTransform>();
    if (!example || !header || !from) return;
    const auto* to = header->GetComponent<engine::RectTransform>();
    engine::GameObject& coin = world().Instantiate(example->gameObject(), &transform());
    coin.SetActive(true);
    auto* rect = coin.GetComponent<engine::RectTransform>();
    // A copy that cannot be laid out is destroyed at once, since no tween would ever remove it.
    if (!rect || !to) {
        world().Destroy(coin);
        return;
    }
    coin.transform().SetLocalScale(glm::vec3(0.0f));
    engine::Tweens::Scale(coin.transform(), glm::vec3(1.0f), kCoinGrowSeconds);
    rect->SetCanvasPosition(from->CanvasPosition());
    // The coin must already stand at the chest, as the offset is measured from its current canvas
    // position. With the coin anchored at (10, 20) and seen at (100, 50), a header at (300, 450)
    // is (200, 400) away, which gives a target of (210, 420).
    const glm::vec2 target = rect->AnchoredPosition() + (to->CanvasPosition() - rect->CanvasPosition());
    // The coin may be destroyed before it lands, so the callback checks a Ref instead of keeping a
    // bare pointer.
    engine::Ref<engine::GameObject> flying = &coin;
    engine::Tweens::AnchorPos(*rect, target, kCoinFlightSeconds).OnComplete([flying] {
        if (engine::GameObject* landed = flying.Get()) engine::Destroy(*landed);
    });
}

engine::Routine KeysMiniGameHandler::ShowNoThanksButton() {
    co_await engine::Wait{kNoThanksDelay};
    SetShown(noThanksButton, true);
}

// Only a shown prize is claimed, and only once, however fast the taps come.
void KeysMiniGameHandler::ClaimButton_OnClick() {
    if (!priceIsShown) return;
    if (CustomItem* prize = customItem.Get()) prize->Unlock(false, false);
    // Once the reference is dropped, Prize() returns null and this showing has no skin left to
    // unlock.
    customItem.Reset();
    if (GiftItemViewer* viewer = giftItemViewer.Get()) viewer->ReturnPrize();
    SetShown(claimButton, false);
    SetShown(getKeysButton, false);
    SetShown(noThanksButton, false);
    priceIsShown = false;
    // The four cases mirror Chest_OnClick, except that keys can remain here with every chest open.
    // The indicator was hidden when the prize appeared, so it is brought back only if play goes
    // on.
    const bool keysLeft = Statistics::Keys() > 0;
    const bool closedLeft = GetLockedItems();
    if (keysLeft && closedLeft) {
        ShowIndicator(true);
    } else if (keysLeft) {
        SetShown(noThanksButton, true);
        UnsubscribeChests();
    } else if (closedLeft) {
        OfferKeys();
    } else {
        SetShown(noThanksButton, true);
    }
}

void KeysMiniGameHandler::GetKeysButton_OnClick() {
    // The video may close after the room is destroyed; the callback then finds an empty Ref and
    // does nothing.
    engine::Ref<KeysMiniGameHandler> self = this;
    MyAdsManager::RewardedShow(
        [self](bool rewarded) {
            if (KeysMiniGameHandler* room = self.Get()) room->OnRewardedClosed(rewarded);
        },
        MyAdsManager::kDefaultPlace);
    if (Button* button = getKeysButton.Get()) button->SetInteractable(false);
}

void KeysMiniGameHandler::OnRewardedClosed(bool rewarded) {
    // A video closed without a reward changes nothing, so the no-thanks button still comes up or
    // stays.
    if (!rewarded) return;
    // The count is set, not added to: the offer is made only when no keys are left, so the player
    // ends up with exactly 2.
    Statistics::SetKeys(kRewardedKeys);
    if (KeysIndicator* indicator = keysIndicator.Get()) indicator->UpdateInfo();
    // A pending no-thanks button and coins still in flight stop here; what was paid stays paid.
    StopAllRoutines();
    SetShown(getKeysButton, false);
    SetShown(noThanksButton, false);
    ShowIndicator(true);
    if (GiftItemViewer* viewer = giftItemViewer.Get()) viewer->ReturnPrize();
    MyAnalyticsManager::Log(kRewardedKeysEvent, "");
}

void KeysMiniGameHandler::NoThanksButton_OnClick() {
    // The chests are detached before the game moves on, so a late tap cannot spend a key while the
    // room is being left.
    UnsubscribeChests();
    if (GameManager* manager = GameManager::Instance()) manager->PrepareGame();
    else engine::Log::Error("KeysMiniGameHandler on \"{}\": there is no GameManager to go on with", gameObject().Name());
    if (GiftItemViewer* viewer = giftItemViewer.Get()) viewer->ReturnPrize();
}

void KeysMiniGameHandler::UnsubscribeChests() {
    for (const auto& chest : chests) {
        if (Chest* c = chest.Get()) c->OnClick.Remove(this, &KeysMiniGameHandler::Chest_OnClick);
    }
}

void KeysMiniGameHandler::ShowCoins() const {
    // Reading through CoinsHeld means that showing the total can also reset a negative stored
    // balance to 0.
    if (engine::Text* label = coins.Get()) label->SetText(fmt::format("{}", CoinsHeld()));
}

void KeysMiniGameHandler::ShowIndicator(bool shown) const {
    if (KeysIndicator* indicator = keysIndicator.Get()) indicator->Enable(shown);
}

// Missing references are gathered into one error message and do not stop the room, because the
// other methods skip whatever is unset. For the chests only an empty row is reported, not an unset
// slot inside it.
void KeysMiniGameHandler::ReportMissingReferences() const {
    std::string missing;
    const auto check = [&missing](bool present, const char* name) {
        if (present) return;
        if (!missing.empty()) missing += ", ";
        missing += name;
    };
    check(static_cast<bool>(keysIndicator), "keysIndicator");
    check(static_cast<bool>(giftItemViewer), "giftItemViewer");
    check(!chests.empty(), "chests");
    check(static_cast<bool>(getKeysButton), "getKeysButton");
    check(static_cast<bool>(noThanksButton), "noThanksButton");
    check(static_cast<bool>(claimButton), "claimButton");
    check(static_cast<bool>(coins), "coins");
    check(static_cast<bool>(coinImageExample), "coinImageExample");
    check(static_cast<bool>(coinImageHeader), "coinImageHeader");
    if (!missing.empty()) {
        engine::Log::Error("KeysMiniGameHandler on \"{}\": references not set: {}", gameObject().Name(), missing);
    }
}

}  // namespace game
