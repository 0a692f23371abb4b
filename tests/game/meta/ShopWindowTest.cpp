/*
 * Puts the shop window together by hand and drives it through tab taps, opening and closing, and
 * the unlock video. Each test begins with Open, which builds a fresh world through the base
 * fixture. An unlock runs from a loaded video through the button click to the video's close, after
 * which an earned prize is pending in the window and shown in the overlay. Results are read from
 * the active pages, button colours, banner calls and log.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "game/ads_analytics/MyAdsManager.h"
#include "game/meta/CustomAmmunitionItem.h"
#include "game/meta/GiftItemViewer.h"
#include "game/meta/ShopRewardForAds.h"
#include "game/meta/ShopWindow.h"
#include "game/meta/TabButton.h"
#include "game/meta/TabsHandler.h"
#include "game/ui/Button.h"
#include "game/ui/PageArea.h"
#include "game/ui/SparkleEffect.h"
#include "RewardsFixture.h"

namespace game::test {
namespace {

// Highlighted compares a button's colour with kOn exactly, so what matters about these two is that
// they differ.
constexpr engine::Color kOff = engine::Color::FromRgba8(0x444444FFu);
constexpr engine::Color kOn = engine::Color::FromRgba8(0xFF8A3DFFu);

// The shop window with four tabs (the buttons' Ids as given) over four pages with Ids 0..3, the unlock offer
// and the prize overlay; the ads manager's banner hooks are counted.
class ShopWindowTest : public RewardsFixture {
protected:
    void Open(int lockedSkins, std::vector<int32_t> buttonIds = {0, 1, 2, 3}) {
        Build(lockedSkins, [this, buttonIds] {
            window_ = &Element<ShopWindow>("ShopWindow");
            engine::Transform* w = &window_->transform();
            tabs_ = &world_->CreateGameObject("Tabs", w).AddComponent<TabsHandler>();
            window_->tabsHandler = tabs_;
            for (size_t i = 0; i < buttonIds.size(); ++i) {
                engine::GameObject& tab = world_->CreateGameObject("Tab" + std::to_string(i), &tabs_->transform());
                auto& button = tab.AddComponent<TabButton>();
                button.image = &tab.AddComponent<engine::Image>();
                button.unselectedColor = kOff;
                button.selectedColor = kOn;
                // The button's Id comes from the caller while the page's Id is always its index,
                // so a test can make a button open a page other than the one at its own place.
                button.Id = buttonIds[i];
                tabs_->tabButtons.emplace_back(&button);
                auto& page = world_->CreateGameObject("Page" + std::to_string(i), w).AddComponent<PageArea>();
                page.Id = static_cast<int32_t>(i);
                tabs_->tabAreas.emplace_back(&page);
            }
            window_->closeButton = &MakeButton("Close", w);
            engine::GameObject& offer = world_->CreateGameObject("UnlockOffer", w);
            window_->unlockForRewardButtonContainer = &offer;
            window_->unlockForRewardButton = &MakeButton("Unlock", &offer.transform());
            overlay_ = &Element<ShopRewardForAds>("Overlay", w);
            overlay_->giftItemViewer = &Element<GiftItemViewer>("Viewer", &overlay_->transform());
            overlay_->giftItemViewer->iconImage = &Picture("Icon", &overlay_->giftItemViewer->transform());
            overlay_->claimButton = &MakeButton("Claim", &overlay_->transform());
            window_->shopRewardForAds = overlay_;
            window_->rewardEffects = &world_->CreateGameObject("Effects", w).AddComponent<SparkleEffect>();
        });
        // The hooks are added after Build because Build starts the ads manager's class-wide state
        // over. Banner calls made while the world is built and runs its first frame are therefore
        // not recorded.
        MyAdsManager::BannerShowAction.Add(engine::HandlerKey::Of(this, 1), [this] { banner_.push_back("show"); });
        MyAdsManager::BannerHideAction.Add(engine::HandlerKey::Of(this, 2), [this] { banner_.push_back("hide"); });
    }
    // Returns Ids, not indexes, and lists each active page, so two pages open at once would fail a
    // comparison with a single Id.
    std::vector<int32_t> ShownPages() const {
        std::vector<int32_t> shown;
        for (const auto& page : tabs_->tabAreas) {
            if (page->gameObject().ActiveSelf()) shown.push_back(page->Id);
        }
        return shown;
    }
    std::vector<bool> Highlighted() const {
        std::vector<bool> on;
        for (const auto& button : tabs_->tabButtons) on.push_back(button->image->GetColor() == kOn);
        return on;
    }
    // Sends the event straight to the tab, without the canvas group check that Click makes for a
    // Button.
    static void Tap(TabButton& button) { button.OnPointerClick(engine::PointerEventData{}); }
    // The unlock button's video, answered.
    void Unlock(bool rewarded) {
        // The video has to be loaded before the click, since the unlock button is not interactable
        // without one. The window must already be enabled, or Click fails on a hidden group.
        VideoReady();
        Click(*window_->unlockForRewardButton);
        FinishVideo(rewarded);
    }

    ShopWindow* window_ = nullptr;
    TabsHandler* tabs_ = nullptr;
    ShopRewardForAds* overlay_ = nullptr;
    std::vector<std::string> banner_;
};

TEST_F(ShopWindowTest, ATabShowsItsPageAloneAndHighlightsItsButton) {
    Open(2);
    // Tab 0 is selected without a tap. The loop therefore leaves it for last, so that each of the
    // four taps is a real change of page.
    EXPECT_EQ(tabs_->CurrentTabNumber(), 0);
    EXPECT_EQ(ShownPages(), std::vector<int32_t>{0});
    for (int32_t tab : {2, 3, 1, 0}) {
        SCOPED_TRACE(tab);
        Tap(*tabs_->tabButtons[static_cast<size_t>(tab)]);
        EXPECT_EQ(tabs_->CurrentTabNumber(), tab);
        EXPECT_EQ(ShownPages(), std::vector<int32_t>{tab});
        std::vector<bool> expected(4, false);
        expected[static_cast<size_t>(tab)] = true;
        EXPECT_EQ(Highlighted(), expected);
    }
}

// The highlight goes with the page at the button's own index, whatever page its Id opens.
TEST_F(ShopWindowTest, TheHighlightFollowsThePageAtTheButtonsIndex) {
    Open(2, {0, 3, 2, 1});
    // Button 1 carries Id 3 and opens page 3. The highlight then lands on button 3, which sits at
    // that page's index, although its own Id is 1 and button 1 was the one tapped.
    Tap(*tabs_->tabButtons[1]);
    EXPECT_EQ(ShownPages(), std::vector<int32_t>{3});
    EXPECT_EQ(Highlighted(), (std::vector<bool>{false, false, false, true}));
}

TEST_F(ShopWindowTest, TheUnlockOfferIsThereOnlyWhileSomethingIsLockedAndTheBannerGivesWay) {
    for (const int locked : {1, 0}) {
        SCOPED_TRACE(locked);
        Open(locked);
        // banner_ belongs to the fixture and is not emptied by Open, so the second pass would
        // otherwise still hold the first pass's calls. What remains is one hide on opening and one
        // show on closing, whether or not a skin is locked.
        banner_.clear();
        window_->Enable(true);
        EXPECT_EQ(window_->unlockForRewardButtonContainer->ActiveSelf(), locked > 0);
        EXPECT_EQ(window_->unlockForRewardButton->gameObject().ActiveSelf(), locked > 0);
        window_->Enable(false);
        EXPECT_EQ(banner_, (std::vector<std::string>{"hide", "show"}));
    }
}

TEST_F(ShopWindowTest, AnEarnedVideoShowsTheDrawnPrizeAndNamesTheTabTheUserWasOn) {
    const std::vector<std::pair<int32_t, const char*>> events = {
        {0, "RV_menueShooter"}, {1, "RV_menueDummies"}, {2, "RV_menueRopes"}, {3, "RV_menueWeapon"}};
    for (const auto& [tab, event] : events) {
        SCOPED_TRACE(event);
        // A new world for each tab keeps the previous prize and overlay from satisfying the checks
        // below.
        Open(2);
        window_->Enable(true);
        tabs_->SetTab(tab);
        // Clearing here means that the single analytics line expected below can come only from
        // this unlock.
        engine::Log::ClearLines();
        Unlock(true);
        EXPECT_TRUE(overlay_->IsShown());
        ASSERT_NE(window_->PendingPrize(), nullptr);
        // Skins are told apart by icon colour: the two locked ones have red values of 0.1 and 0.2,
        // so an overlay showing the wrong prize would not match.
        EXPECT_EQ(overlay_->giftItemViewer->IconImage()->GetColor(), window_->PendingPrize()->Icon()->GetColor());
        EXPECT_TRUE(window_->rewardEffects->IsPlaying());
        EXPECT_TRUE(overlay_->claimButton->gameObject().ActiveSelf());
        EXPECT_EQ(Logged(std::string("Analytics - Log: ") + event), 1u);
        // The prize is the catalogue's draw (always a projectile here), not the tab's category.
        EXPECT_NE(dynamic_cast<CustomAmmunitionItem*>(window_->PendingPrize()), nullptr);
    }
    // The tabs run from 0 to 3; the first number past them has no event and gives null instead of
    // a name.
    EXPECT_EQ(ShopWindow::RewardedEventOfTab(4), nullptr);
}

TEST_F(ShopWindowTest, AVideoClosedEarlyGivesNothingAndTheOfferWaitsForTheNextVideo) {
    Open(2);
    window_->Enable(true);
    engine::Log::ClearLines();
    // The close arrives without a reward: no prize is drawn, both skins stay locked and the
    // overlay stays hidden.
    Unlock(false);
    EXPECT_FALSE(overlay_->IsShown());
    EXPECT_EQ(window_->PendingPrize(), nullptr);
    EXPECT_EQ(LockedTiles().size(), 2u);
    // This prefix is shared by the four tab events, so one check rules out all of them.
    EXPECT_FALSE(log_.Contains("RV_menue"));
    // The video has been used up, so the button stays disabled until another one loads.
    EXPECT_FALSE(window_->unlockForRewardButton->Interactable());
    VideoReady();
    EXPECT_TRUE(window_->unlockForRewardButton->Interactable());
}

}  // namespace
}  // namespace game::test
