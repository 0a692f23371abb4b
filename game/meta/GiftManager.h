#pragma once

#include <cstdint>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/ui/CanvasGroupBased.h"

namespace engine {
class CanvasGroup;
class Image;
class Text;
}  // namespace engine

namespace game {

class GiftItemViewer;
class SparkleEffect;

// The gift bar of the level-complete screen: a percentage that rises by 20 per won level (and per bonus
// video) while some skin is locked, counts up on its label, and at 100 raises OnUnlock and presents the
// gift in its viewer. The screen decides when each step runs. The percentage is stored under
// "GiftPercents" at every change, without a save of its own; a stored 100 (a gift shown but neither claimed
// nor lost) is read back as 80, so the next rise offers a gift again.
class GiftManager : public CanvasGroupBased {
    ENGINE_TYPE(GiftManager, CanvasGroupBased)

public:
    static constexpr const char* GIFT_PERCENTS = "GiftPercents";
    static constexpr int32_t kStep = 20;
    static constexpr int32_t kFull = 100;
    static constexpr float kFillSeconds = 0.35f;
    static constexpr const char* kUnlockedText = "Gift unlocked!";

    // Raised when a rise reaches 100.
    engine::Event<> OnUnlock;

    // Faded out while the gift is shown, in again on the next rise.
    engine::Ref<engine::CanvasGroup> fillingImageContainer;
    // Its fill amount (0..1) is the percentage.
    engine::Ref<engine::Image> fillingImage;
    // Seconds the label's count-up lasts.
    float fillingDuration = 1.0f;
    engine::Ref<engine::Text> percentsText;
    engine::Ref<game::SparkleEffect> fullFillingEffects;
    engine::Ref<game::GiftItemViewer> giftItemViewer;

    int32_t Percents() const { return percents; }
    game::GiftItemViewer* GiftItemViewer() const { return giftItemViewer.Get(); }

    // One step of 20 (at most 100), stored; at 100 OnUnlock is raised and the label says so.
    void RisePercents();
    // The bar moves to the percentage and the label counts up to it.
    void Fill();
    // The viewer pops in, the full-bar effect plays, the bar fades out and the viewer swings.
    void ShowGift();
    // Back to 0, stored; the label shows "0%" only when asked, so a claimed gift's label can stay.
    void ResetProgress(bool updateText);
    void EnableFullFillingEffects(bool enabled);

    // Reads the stored percentage and shows it on the bar.
    void Start() override;

    static void DeclareFields(engine::FieldList<GiftManager>& f);

private:
    void LoadData();
    void SaveData() const;
    engine::Routine ChangePercents();
    void SetText(int32_t value);

    int32_t percents = 0;
    float percentsChangeInterval = 0.05f;
};

}  // namespace game
