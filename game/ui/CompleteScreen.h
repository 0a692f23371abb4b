#pragma once

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/ui/CanvasGroupBased.h"

namespace engine {
class Text;
}

namespace game {

class Button;
class ChestScreen;
class CustomItem;
class GiftManager;

// The level-complete screen, shown 2 s after a win. It moves the gift bar one step, offers one more step
// for a rewarded video and, once the bar is full, a locked skin for another; then it leads to the chest
// room (three keys held and a skin still locked) or back to Main for the next level, behind an
// interstitial from the fourth level counter on. With every skin unlocked only the next-level button is
// offered. Its routines run on while it is hidden; their delayed buttons appear only while it is shown and
// the continue button is not.
class CompleteScreen : public CanvasGroupBased {
    ENGINE_TYPE(CompleteScreen, CanvasGroupBased)

public:
    static constexpr float kButtonDelay = 3.0f;
    static constexpr float kGiftDelay = 0.5f;
    // Leaving with a counter below this shows no interstitial.
    static constexpr int kFirstInterstitialLevel = 4;
    static constexpr const char* kOpenSkinEvent = "RV_openSkin";
    static constexpr const char* kExtraProgressionEvent = "RV_endLevel_extraProgression";

    engine::Ref<engine::Text> text;
    engine::Ref<game::GiftManager> giftManager;
    // Seconds between the screen appearing and the gift bar moving.
    float giftShowDuration = 1.0f;
    engine::Ref<game::ChestScreen> chestScreen;
    engine::Ref<game::Button> getBonusProgressButton;
    engine::Ref<game::Button> claimButton;
    engine::Ref<game::Button> noThanksButton;
    engine::Ref<game::Button> looseItButton;
    engine::Ref<game::Button> nextLevelButton;
    engine::Ref<game::Button> continueButton;

    game::Button* GetBonusProgressButton() const { return getBonusProgressButton.Get(); }
    game::Button* ClaimButton() const { return claimButton.Get(); }
    game::Button* NoThanksButton() const { return noThanksButton.Get(); }
    game::Button* LooseItButton() const { return looseItButton.Get(); }
    game::Button* NextLevelButton() const { return nextLevelButton.Get(); }
    game::Button* ContinueButton() const { return continueButton.Get(); }
    // The skin offered as the gift of this visit.
    game::CustomItem* Prize() const { return customItem.Get(); }

    // "LEVEL {0} COMPLETE!" with the level counter; called before the counter rises, so it names the level
    // just won.
    void UpdateCompleteText();
    // Showing starts the gift sequence; hiding hides every button.
    void Enable(bool enabled) override;

    // Wires the gift path while some skin is locked, and the next-level button always.
    void Start() override;
    // The claim and bonus buttons wait for a rewarded video while the screen's object is on.
    void OnEnable() override;
    void OnDisable() override;

    static void DeclareFields(engine::FieldList<CompleteScreen>& f);

private:
    engine::Routine FillGiftWithDuration(bool giftAvailable);
    engine::Routine FillAfterClaim();
    // Waits, then shows `button` if this screen is still shown and the continue button is not.
    engine::Routine ShowLater(engine::Ref<game::Button> button);
    void GetBonusProgressButton_OnClick();
    void ClaimButton_OnClick();
    void NoThanksButton_OnClick();
    void ContinueButton_OnClick();
    void NextLevelButton_OnClick();
    void GiftManager_OnUnlock();
    void OnRewardedLoaded();
    void OnRewardedClosedAfterGetBonusProgress(bool rewarded);
    void OnRewardedClosedAfterClaim(bool rewarded);
    void OnAdsInterstitialClosed();

    // The chest room when three keys are held and a skin is locked, otherwise Main and the next level.
    void Leave();
    bool ChestRoomDue() const;
    void OpenChestRoom();
    void PrepareGame() const;
    void PickPrize();
    void HideGift() const;
    void HideAllButtons() const;
    void ReportMissingGiftReferences() const;

    bool isProgressResetting = false;
    engine::Ref<game::CustomItem> customItem;
};

}  // namespace game
