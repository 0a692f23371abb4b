/*
 * Drives the gift bar through its stored percentage: reading it at start-up, raising it in steps
 * of 20, animating the fill, showing the prize and resetting. The fixture puts a percentage into
 * the store, builds the bar with its label, effect and viewer, and counts the unlock events. A
 * rise changes and saves the number at once, while the label and the fill follow only when the
 * filling is started, so the tests check the number and the display separately.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/store/Prefs.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/meta/GiftItemViewer.h"
#include "game/meta/GiftManager.h"
#include "game/ui/SparkleEffect.h"
#include "RewardsFixture.h"

namespace game::test {
namespace {

// One frame per step of the count-up.
constexpr float kFillingDuration = 20 * 0.02f;

// The gift bar as the complete screen's template builds it: the bar in its fading container, the label, the
// full-bar effect and the prize viewer.
class GiftBarTest : public RewardsFixture {
protected:
    // A launch over a store holding `stored` (none when negative and `absent`).
    void Launch(int32_t stored, bool absent = false) {
        // With absent set, the stored argument is ignored and the key is not written, so a launch
        // can read what an earlier one saved.
        if (!absent) engine::Prefs::SetInt(GiftManager::GIFT_PERCENTS, stored);
        Build(1, [this] {
            bar_ = &Element<GiftManager>("GiftBar");
            engine::GameObject& filling = world_->CreateGameObject("Filling", &bar_->transform());
            bar_->fillingImageContainer = &filling.AddComponent<engine::CanvasGroup>();
            bar_->fillingImage = &Picture("Fill", &filling.transform());
            bar_->fillingImage->SetFillMethod(engine::FillMethod::Horizontal);
            bar_->fillingDuration = kFillingDuration;
            bar_->percentsText = &Label("Percents", &bar_->transform());
            engine::GameObject& effect = world_->CreateGameObject("Effects", &bar_->transform());
            bar_->fullFillingEffects = &effect.AddComponent<SparkleEffect>();
            // The effect starts switched off, so finding it active later shows that the bar turned
            // it on.
            effect.SetActive(false);
            bar_->giftItemViewer = &Element<GiftItemViewer>("Viewer", &bar_->transform());
        });
        // The handler is added after the build, so it counts unlocks raised from then on. The
        // counter is not reset by a further launch in the same test.
        bar_->OnUnlock.Add(engine::HandlerKey::Of(this, 0), [this] { ++unlocks_; });
    }
    std::string Shown() const { return bar_->percentsText->GetText(); }
    float FillAmount() const { return bar_->fillingImage->FillAmount(); }
    int32_t Stored() const { return engine::Prefs::GetInt(GiftManager::GIFT_PERCENTS, -1); }

    GiftManager* bar_ = nullptr;
    int unlocks_ = 0;
};

TEST_F(GiftBarTest, TheStoredPercentageIsReadBackAndAFullBarAsEighty) {
    struct Case {
        int32_t stored;
        int32_t read;
        bool complains;
    };
    // A stored 100 reads as 80 without a warning, while 90 is kept, so the step down applies to a
    // full bar and not to all values above 80. Values outside 0 to 100 are brought into range with
    // one warning: -40 gives 0, and 250 ends at 80 just as 100 does.
    for (const Case& c : std::vector<Case>{{0, 0, false}, {40, 40, false}, {100, 80, false}, {90, 90, false},
                                           {250, 80, true}, {-40, 0, true}}) {
        SCOPED_TRACE(c.stored);
        // Old lines are dropped so that the warning count covers this launch alone.
        engine::Log::ClearLines();
        Launch(c.stored);
        EXPECT_EQ(bar_->Percents(), c.read);
        EXPECT_FLOAT_EQ(FillAmount(), static_cast<float>(c.read) / 100.0f);
        EXPECT_EQ(log_.Count(engine::LogLevel::Warning), c.complains ? 1u : 0u);
        EXPECT_EQ(Stored(), c.stored) << "reading writes nothing";
    }
    Launch(0, true);
    EXPECT_EQ(bar_->Percents(), 0);
}

TEST_F(GiftBarTest, ARiseToTheTopRaisesTheUnlockStoresAHundredAndALaunchReadsEighty) {
    // One step below the top: 80 + 20 = 100.
    Launch(80);
    bar_->RisePercents();
    EXPECT_EQ(bar_->Percents(), 100);
    EXPECT_EQ(unlocks_, 1);
    EXPECT_EQ(Shown(), GiftManager::kUnlockedText);
    EXPECT_EQ(Stored(), 100);
    // Clamped at the top, and the unlock raised once more.
    bar_->RisePercents();
    EXPECT_EQ(bar_->Percents(), 100);
    EXPECT_EQ(unlocks_, 2);
    // The 100 must pass through the reopened store, so the launch below leaves the key alone.
    run_.Quit();
    run_.Launch();
    Launch(0, true);
    EXPECT_EQ(bar_->Percents(), 80);
}

TEST_F(GiftBarTest, BelowTheTopARiseHidesTheViewerAndShowsTheBarAgain) {
    Launch(20);
    // Sets up the state left by showing a gift, with the bar faded out and the viewer open, so
    // that the rise has something to undo.
    bar_->fillingImageContainer->SetAlpha(0.0f);
    bar_->giftItemViewer->Show();
    bar_->RisePercents();
    EXPECT_EQ(bar_->Percents(), 40);
    EXPECT_EQ(unlocks_, 0);
    // The number is already 40, but the label keeps the old value until Fill is called.
    EXPECT_EQ(Shown(), "20%");
    EXPECT_FALSE(bar_->giftItemViewer->IsShown());
    // The viewer collapses at once, with no frame in between, whereas the bar needs time to fade
    // back in.
    EXPECT_EQ(bar_->giftItemViewer->transform().LocalScale(), glm::vec3(0.0f));
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(bar_->fillingImageContainer->Alpha(), 1.0f);
}

TEST_F(GiftBarTest, FillCountsTheLabelUpOneUnitPerStepAndMovesTheBar) {
    Launch(40);
    bar_->RisePercents();
    bar_->Fill();
    // The first unit appears as soon as Fill is called, so the list starts with "41%" before any
    // frame has run.
    std::vector<std::string> shown{Shown()};
    // The rise from 40 to 60 takes 20 steps; 25 frames leave room to see that the count stops at
    // 60. Only changes are recorded, so a skipped or repeated value would break the match.
    for (int frame = 0; frame < 25; ++frame) {
        Frames(1);
        if (Shown() != shown.back()) shown.push_back(Shown());
    }
    std::vector<std::string> expected;
    for (int p = 41; p <= 60; ++p) expected.push_back(std::to_string(p) + "%");
    EXPECT_EQ(shown, expected);
    EXPECT_FLOAT_EQ(FillAmount(), 0.6f);
}

TEST_F(GiftBarTest, ShowingTheGiftPopsTheViewerPlaysTheEffectAndFadesTheBar) {
    Launch(80);
    bar_->RisePercents();
    bar_->ShowGift();
    SparkleEffect& effect = *bar_->fullFillingEffects;
    EXPECT_TRUE(effect.gameObject().ActiveSelf());
    EXPECT_TRUE(effect.IsPlaying());
    // Both the viewer's pop and the bar's fade have to be finished after this time, as the checks
    // below expect their final values.
    Seconds(0.4f);
    EXPECT_TRUE(bar_->giftItemViewer->IsShown());
    EXPECT_FLOAT_EQ(bar_->giftItemViewer->transform().LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(bar_->fillingImageContainer->Alpha(), 0.0f);
    bar_->EnableFullFillingEffects(false);
    EXPECT_FALSE(effect.IsPlaying());
    EXPECT_FALSE(effect.gameObject().ActiveSelf());
}

TEST_F(GiftBarTest, ResettingEmptiesTheBarAndStoresZeroTheLabelOnlyWhenAsked) {
    Launch(80);
    bar_->RisePercents();
    bar_->ResetProgress(false);
    EXPECT_EQ(bar_->Percents(), 0);
    EXPECT_EQ(Stored(), 0);
    EXPECT_FLOAT_EQ(FillAmount(), 0.0f);
    // The number, store and fill are already at zero, but the unlocked text stays until a reset is
    // asked to change the label too.
    EXPECT_EQ(Shown(), GiftManager::kUnlockedText);
    bar_->ResetProgress(true);
    EXPECT_EQ(Shown(), "0%");
}

}  // namespace
}  // namespace game::test
