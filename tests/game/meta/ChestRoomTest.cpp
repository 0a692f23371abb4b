/*
 * Builds the chest screen in code and plays the chest room through taps, button clicks, rewarded
 * videos and passing time. Open stores the key count, builds the screen and enters the room; the
 * tests then tap chests and compare the stored keys and coins with what the room shows. Each chest
 * opened costs a key: coin chests pay at once, while the prize chest blocks the others until its
 * prize is claimed. Running out of keys offers a video and, 3 s later, a way out. Other tests
 * cover repeated entry, repeated showings and stored counts out of range.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/store/Prefs.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/base/Statistics.h"
#include "game/meta/Chest.h"
#include "game/meta/ChestScreen.h"
#include "game/meta/CustomAmmunitionItem.h"
#include "game/meta/CustomizationManager.h"
#include "game/meta/GiftItemViewer.h"
#include "game/meta/KeysIndicator.h"
#include "game/meta/KeysMiniGameHandler.h"
#include "game/ui/Button.h"
#include "RewardsFixture.h"

namespace game::test {
namespace {

// The viewer's place and size at rest. They differ from the centre and kPrizeSize, so the tests
// can see it grow for a prize and return after the claim.
constexpr glm::vec2 kViewerPos{0.0f, 600.0f};
constexpr float kViewerSize = 230.0f;

// The chest screen with its entry page and a room of `chests` chests, built as the chest screen template
// builds it; the catalogue has two locked projectile skins.
class ChestRoomTest : public RewardsFixture {
protected:
    // `keys` as the store holds it, unclamped.
    void Open(int32_t keys, int chests = 4) {
        // Writes to the store directly, because a test may need a count that the game itself would
        // not write, such as -2. It has to happen before the room is built and reads it.
        engine::Prefs::SetInt("Keys", keys);
        Build(2, [this, chests] {
            screen_ = &Element<ChestScreen>("ChestScreen");
            engine::GameObject& entry = world_->CreateGameObject("EntryPage", &screen_->transform());
            screen_->firstScreen = &entry;
            screen_->chestRoomButton = &MakeButton("ChestRoomButton", &entry.transform());
            room_ = &Element<KeysMiniGameHandler>("ChestRoom", &screen_->transform());
            screen_->secondScreen = room_;
            engine::Transform* room = &room_->transform();
            room_->keysIndicator = &Element<KeysIndicator>("Keys", room);
            room_->giftItemViewer = &Element<GiftItemViewer>("Prize", room);
            auto* rect = room_->giftItemViewer->GetComponent<engine::RectTransform>();
            // Set while the screen is being built, since the viewer has to come back to exactly
            // these values after a claim.
            rect->SetAnchoredPosition(kViewerPos);
            rect->SetSizeDelta(glm::vec2(kViewerSize));
            room_->giftItemViewer->iconImage = &Picture("Icon", &room_->giftItemViewer->transform());
            for (int i = 0; i < chests; ++i) {
                engine::GameObject& go = world_->CreateGameObject("Chest" + std::to_string(i), room);
                go.AddComponent<engine::RectTransform>();
                Chest& chest = go.AddComponent<Chest>();
                chest.lockedIconObject = &world_->CreateGameObject("Locked", &go.transform());
                chest.awardIconObject = &world_->CreateGameObject("Award", &go.transform());
                chest.noAwardIconObject = &world_->CreateGameObject("Coins", &go.transform());
                chest.coinText = &Label("Amount", &go.transform());
                // The room's list follows the order of creation, so At(i) is the object named
                // Chest followed by i.
                room_->chests.emplace_back(&chest);
            }
            room_->getKeysButton = &MakeButton("GetKeys", room);
            room_->noThanksButton = &MakeButton("NoThanks", room);
            room_->claimButton = &MakeButton("Claim", room);
            room_->coins = &Label("Total", room);
            room_->coinImageExample = &Picture("FlyingCoin", room);
            room_->coinImageHeader = &Picture("HeaderCoin", room);
        });
        // Goes in the way a player does: show the screen, press the button on the entry page, then
        // let one frame run.
        screen_->Enable(true);
        Click(*screen_->chestRoomButton);
        Frames(1);
    }

    Chest& At(size_t i) const { return *room_->chests[i]; }
    Chest& PrizeChest() const {
        for (const auto& chest : room_->chests) {
            if (chest->WithAward) return *chest;
        }
        // Records the failure and still returns a chest, because a function that returns a
        // reference has to return something. The room must therefore hold at least one chest.
        ADD_FAILURE() << "no prize chest";
        return *room_->chests.front();
    }
    // Keeps the room's order, so front() and back() are different chests whenever there are two or
    // more. Which chest holds the prize differs between showings, so tests ask here instead of
    // using fixed indices.
    std::vector<Chest*> CoinChests() const {
        std::vector<Chest*> out;
        for (const auto& chest : room_->chests) {
            if (!chest->WithAward) out.push_back(chest.Get());
        }
        return out;
    }
    // Calls the chest's click handler directly, so a tap reaches the chest even at times when the
    // room ignores it.
    static void Tap(Chest& chest) { chest.OnPointerClick(engine::PointerEventData{}); }
    bool Shown(const engine::Ref<Button>& button) const { return button->IsShown(); }
    std::string Total() const { return room_->coins->GetText(); }
    size_t FlyingCoins() const {
        size_t count = 0;
        for (engine::Transform* child : room_->transform().Children()) {
            // The example picture that the coins are copied from has the same name and parent. It
            // stays out of the count because it is inactive.
            count += child->gameObject().Name() == "FlyingCoin" && child->gameObject().ActiveSelf() ? 1u : 0u;
        }
        return count;
    }
    glm::vec2 ViewerPos() const { return room_->giftItemViewer->RectTransform()->AnchoredPosition(); }
    glm::vec2 ViewerSize() const { return room_->giftItemViewer->RectTransform()->SizeDelta(); }

    ChestScreen* screen_ = nullptr;
    KeysMiniGameHandler* room_ = nullptr;
};

TEST_F(ChestRoomTest, TheRoomOpensWithItsPrizeShownEveryChestClosedAndOnePrizeChest) {
    Open(3);
    EXPECT_FALSE(screen_->firstScreen->ActiveSelf());
    EXPECT_TRUE(room_->IsShown());
    ASSERT_NE(room_->Prize(), nullptr);
    EXPECT_FALSE(room_->Prize()->IsUnlocked());
    EXPECT_EQ(room_->giftItemViewer->IconImage()->GetColor(), room_->Prize()->Icon()->GetColor());
    // Gives the viewer time to finish scaling up to its full size.
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(room_->giftItemViewer->transform().LocalScale().x, 1.0f);
    int prizes = 0;
    for (const auto& chest : room_->chests) {
        prizes += chest->WithAward ? 1 : 0;
        EXPECT_FALSE(chest->Opened);
        EXPECT_TRUE(chest->lockedIconObject->ActiveSelf());
        EXPECT_FALSE(chest->awardIconObject->ActiveSelf());
        EXPECT_FALSE(chest->noAwardIconObject->ActiveSelf());
        EXPECT_EQ(chest->coinText->GetText(), std::to_string(chest->Coins()));
    }
    // Exactly one chest holds the prize, whichever one was drawn.
    EXPECT_EQ(prizes, 1);
    EXPECT_FALSE(Shown(room_->getKeysButton));
    EXPECT_FALSE(Shown(room_->noThanksButton));
    EXPECT_FALSE(Shown(room_->claimButton));
    EXPECT_EQ(Total(), "0");
}

TEST_F(ChestRoomTest, ThePrizeChestGrowsThePrizeHoldsTheOtherChestsAndIsClaimedOnce) {
    Open(3);
    // The two locked skins are projectile skins, so the prize must be of this type. The cast also
    // gives the id needed for the stored unlock key and the selected type below.
    auto* prize = dynamic_cast<CustomAmmunitionItem*>(room_->Prize());
    ASSERT_NE(prize, nullptr);
    Tap(PrizeChest());
    // The prize chest costs a key like any other: 3 becomes 2.
    EXPECT_EQ(Statistics::Keys(), 2);
    EXPECT_TRUE(PrizeChest().awardIconObject->ActiveSelf());
    EXPECT_TRUE(Shown(room_->claimButton));
    EXPECT_FALSE(room_->keysIndicator->IsShown());
    // Waits out the viewer's move to the centre; the same wait is used for its way back after the
    // claim.
    Seconds(1.1f);
    EXPECT_EQ(ViewerPos(), glm::vec2(0.0f));
    EXPECT_EQ(ViewerSize(), glm::vec2(GiftItemViewer::kPrizeSize));
    // Chest taps wait for the claim.
    Tap(*CoinChests().front());
    EXPECT_EQ(Statistics::Keys(), 2);
    EXPECT_FALSE(CoinChests().front()->Opened);

    Click(*room_->claimButton);
    EXPECT_TRUE(prize->IsUnlocked());
    // The unlock is stored at once under a key built from the id: id 1 gives
    // CustomAmmunitionType1UnlockStatus.
    EXPECT_EQ(engine::Prefs::GetInt("CustomAmmunitionType" + std::to_string(prize->Id()) + "UnlockStatus", 0), 1);
    // Claiming a skin also selects it.
    EXPECT_EQ(Catalogue().CurrentAmmunitionTypeId(), prize->Id());
    EXPECT_FALSE(Shown(room_->claimButton));
    EXPECT_TRUE(room_->keysIndicator->IsShown());
    // A second tap on the claim (the button already hidden) grants nothing more: the prize is let go.
    room_->claimButton->OnPointerClick(engine::PointerEventData{});
    EXPECT_EQ(room_->Prize(), nullptr);
    Seconds(1.1f);
    EXPECT_EQ(ViewerPos(), kViewerPos);
    EXPECT_EQ(ViewerSize(), glm::vec2(kViewerSize));
    // With the prize claimed the same chest that was refused before now opens, and the keys go
    // from 2 to 1.
    Tap(*CoinChests().front());
    EXPECT_EQ(Statistics::Keys(), 1);
}

TEST_F(ChestRoomTest, CoinChestsPayAtOnceThreeCoinsFlyEachAndTheLastKeyOffersMoreKeys) {
    // Five chests leave four that hold coins, enough to spend all three keys without touching the
    // prize.
    Open(3, 5);
    const std::vector<Chest*> coins = CoinChests();
    ASSERT_GE(coins.size(), 3u);
    int32_t total = 0;
    for (int i = 0; i < 3; ++i) {
        Tap(*coins[static_cast<size_t>(i)]);
        total += coins[static_cast<size_t>(i)]->Coins();
        // The coins are stored with the tap and do not wait for the flight, so leaving the room
        // early loses nothing.
        EXPECT_EQ(Statistics::Coins(), total);
        EXPECT_EQ(Total(), std::to_string(total));
        EXPECT_TRUE(coins[static_cast<size_t>(i)]->noAwardIconObject->ActiveSelf());
        Seconds(0.5f);  // three coins, 0.2 s apart
    }
    EXPECT_EQ(Statistics::Keys(), 0);
    EXPECT_TRUE(Shown(room_->getKeysButton));
    EXPECT_FALSE(room_->keysIndicator->IsShown());
    EXPECT_FALSE(Shown(room_->noThanksButton));
    // The last tap was 0.5 s ago. Waiting 1.5 s and then 1.1 s makes 3.1 s in all, just past the 3
    // s after which the way out appears.
    Seconds(1.5f);
    EXPECT_EQ(FlyingCoins(), 0u) << "every coin lands and goes";
    Seconds(1.1f);  // 3 s after the last key
    EXPECT_TRUE(Shown(room_->noThanksButton));
}

TEST_F(ChestRoomTest, ACoinTakesThreeFlightsToTheTotal) {
    Open(3);
    Tap(*CoinChests().front());
    // Coins set off 0.2 s apart, so a count in a single frame could miss some. Collecting the
    // different objects over 40 frames finds each of them once.
    std::set<const engine::GameObject*> seen;
    for (int frame = 0; frame < 40; ++frame) {
        for (engine::Transform* child : room_->transform().Children()) {
            const engine::GameObject& coin = child->gameObject();
            if (coin.Name() == "FlyingCoin" && coin.ActiveSelf()) seen.insert(&coin);
        }
        Frames(1);
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(KeysMiniGameHandler::kCoinsPerChest));
}

// Two chests and three keys: the coin chest leaves 2 keys and the prize chest 1. Nothing remains
// to open, so the way out appears with the claim and without the usual 3 s wait, and no keys are
// offered.
TEST_F(ChestRoomTest, EveryChestOpenedWithKeysLeftShowsTheWayOutAtOnce) {
    Open(3, 2);
    Tap(*CoinChests().front());
    EXPECT_FALSE(Shown(room_->noThanksButton));
    Tap(PrizeChest());
    Click(*room_->claimButton);
    EXPECT_EQ(Statistics::Keys(), 1);
    EXPECT_TRUE(Shown(room_->noThanksButton));
    EXPECT_FALSE(Shown(room_->getKeysButton));
    // Once every chest is open the room has let go of all its click subscriptions.
    for (const auto& chest : room_->chests) EXPECT_TRUE(chest->OnClick.Empty());
}

TEST_F(ChestRoomTest, RewardedKeysAreTwoAndCancelTheWaitingWayOut) {
    Open(1);
    Tap(*CoinChests().front());
    ASSERT_TRUE(Shown(room_->getKeysButton));
    VideoReady();
    Click(*room_->getKeysButton);
    // The video ends 1 s after the last key was spent, while the 3 s wait for the way out is still
    // running.
    Seconds(1.0f);
    FinishVideo(true);
    EXPECT_EQ(Statistics::Keys(), KeysMiniGameHandler::kRewardedKeys);
    EXPECT_FALSE(Shown(room_->getKeysButton));
    EXPECT_TRUE(room_->keysIndicator->IsShown());
    EXPECT_EQ(Logged("Analytics - Log: RV_Key"), 1u);
    // That makes 4 s since the last key, so a wait that had not been cancelled would have shown
    // the button by now.
    Seconds(3.0f);
    EXPECT_FALSE(Shown(room_->noThanksButton)) << "the way out waited for the keys and was called off";
    // One of the three coin chests is already open; back() is another one, so this tap spends a
    // key and 2 becomes 1.
    Tap(*CoinChests().back());
    EXPECT_EQ(Statistics::Keys(), 1);
}

TEST_F(ChestRoomTest, AVideoClosedEarlyGivesNothingAndTheWayOutStillComes) {
    for (const bool skipped : {true, false}) {
        SCOPED_TRACE(skipped ? "closed early" : "never answered");
        Open(1);
        Tap(*CoinChests().front());
        VideoReady();
        Click(*room_->getKeysButton);
        // Pressing the button locks it while the video is awaited, which keeps a second press from
        // asking for another.
        EXPECT_FALSE(room_->getKeysButton->Interactable());
        if (skipped) FinishVideo(false);
        // The wait for the way out goes on during the video, so a player whose video never answers
        // can still leave.
        Seconds(3.1f);
        EXPECT_EQ(Statistics::Keys(), 0);
        EXPECT_EQ(Logged("Analytics - Log: RV_Key"), 0u);
        EXPECT_TRUE(Shown(room_->noThanksButton));
        EXPECT_TRUE(Shown(room_->getKeysButton));
        if (!skipped) continue;
        // The next video makes the offer usable again.
        VideoReady();
        EXPECT_TRUE(room_->getKeysButton->Interactable());
    }
}

TEST_F(ChestRoomTest, ATappedChestSpendsOneKeyHoweverOftenItIsTapped) {
    Open(3);
    Chest& chest = *CoinChests().front();
    // The first tap opens the chest. The other two find it open and neither spend a key nor pay
    // its coins again.
    for (int i = 0; i < 3; ++i) Tap(chest);
    EXPECT_EQ(Statistics::Keys(), 2);
    EXPECT_EQ(Statistics::Coins(), chest.Coins());
}

// Showing the screen twice makes one press of the button run the entry twice. The second run must
// not draw new amounts, move the prize or subscribe to the chests again. This room gets just its
// chests; its other references stay unset.
TEST_F(ChestRoomTest, ShownTwiceBeforeTheEntryTheRoomIsSetUpOnce) {
    Statistics::SetKeys(3);
    Build(2, [this] {
        screen_ = &Element<ChestScreen>("ChestScreen");
        engine::GameObject& entry = world_->CreateGameObject("EntryPage", &screen_->transform());
        screen_->firstScreen = &entry;
        screen_->chestRoomButton = &MakeButton("ChestRoomButton", &entry.transform());
        room_ = &Element<KeysMiniGameHandler>("ChestRoom", &screen_->transform());
        screen_->secondScreen = room_;
        for (int i = 0; i < 3; ++i) {
            engine::GameObject& go = world_->CreateGameObject("Chest" + std::to_string(i), &room_->transform());
            room_->chests.emplace_back(&go.AddComponent<Chest>());
        }
    });
    screen_->Enable(true);
    screen_->Enable(true);
    // The tap runs the entry twice; what the first set up is still there after the second.
    std::vector<int32_t> first;
    room_->OnEnableAll.Add(engine::HandlerKey::Of(this, 0), [&](bool shown) {
        // Records the first showing in which the chests are filled. It skips hiding, chests that
        // still have 0 coins, and later showings, so the first record is kept.
        if (!shown || room_->chests.front()->Coins() == 0 || !first.empty()) return;
        // The sign marks the prize: a chest with 57 coins is stored as 57, or as -57 if it holds
        // the prize. One number per chest thus shows a changed amount as well as a moved prize.
        for (const auto& chest : room_->chests) first.push_back(chest->Coins() * (chest->WithAward ? -1 : 1));
    });
    Click(*screen_->chestRoomButton);
    std::vector<int32_t> after;
    for (const auto& chest : room_->chests) after.push_back(chest->Coins() * (chest->WithAward ? -1 : 1));
    // If no filled showing was recorded, first is empty and this fails too, because after has
    // three entries.
    EXPECT_EQ(after, first);
    EXPECT_TRUE(room_->IsShown());
    EXPECT_TRUE(screen_->chestRoomButton->OnClick.Empty());
    for (const auto& chest : room_->chests) EXPECT_EQ(chest->OnClick.Count(), 1u);
}

TEST_F(ChestRoomTest, EachShowingDrawsItsChestsAfresh) {
    Open(3, 3);
    Tap(*CoinChests().front());
    // Closes the room in the middle of a game, with one chest open and two keys left, so the usual
    // ending that drops the subscriptions is not reached.
    room_->Enable(false);
    screen_->Enable(true);
    Click(*screen_->chestRoomButton);
    for (const auto& chest : room_->chests) {
        EXPECT_FALSE(chest->Opened);
        EXPECT_EQ(chest->OnClick.Count(), 1u) << "one subscription per chest, however the last showing ended";
    }
}

// Draws 3000 times from the 180 amounts between 20 and 199. If they are equally likely, the chance
// of missing either end is about one in ten million, so the test can ask for both limits exactly.
TEST_F(ChestRoomTest, ChestAmountsRunFromTwentyTo199) {
    Open(3, 1);
    Chest& chest = At(0);
    int low = std::numeric_limits<int>::max();
    int high = 0;
    for (int i = 0; i < 3000; ++i) {
        chest.SetCoins();
        low = std::min(low, chest.Coins());
        high = std::max(high, chest.Coins());
    }
    EXPECT_EQ(low, 20);
    EXPECT_EQ(high, 199);
}

// The store holds what the game never writes: the room reads it soundly and says so once.
TEST_F(ChestRoomTest, StoredCountsOutsideTheirRangeNeitherOpenChestsNorWrapRound) {
    // A check for exactly zero keys would let -2 through and count further down.
    Open(-2);
    Tap(*CoinChests().front());
    EXPECT_FALSE(CoinChests().front()->Opened) << "no key, no chest";
    EXPECT_EQ(Statistics::Coins(), 0);

    // Stays in the store while the room is built again, so the room meets it on opening. It is
    // then read as 0, and the report is logged once even though the total is read more than once.
    engine::Prefs::SetInt("Coins", -50);
    Open(3);
    EXPECT_EQ(Total(), "0");
    EXPECT_EQ(Statistics::Coins(), 0);
    EXPECT_EQ(Logged("KeysMiniGameHandler: stored \"Coins\" = -50 is below 0; read as 0"), 1u);

    // Leaves space for 10 more coins, while the smallest chest holds 20. Whatever amount was
    // drawn, the sum would pass the largest 32-bit value, so it must stop there and not turn
    // negative.
    Statistics::SetCoins(std::numeric_limits<int32_t>::max() - 10);
    Tap(*CoinChests().front());
    EXPECT_EQ(Statistics::Coins(), std::numeric_limits<int32_t>::max());
}

}  // namespace
}  // namespace game::test
