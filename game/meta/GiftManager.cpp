/*
 * Keeps the gift percentage and drives its bar, label and viewer. RisePercents raises and stores
 * the number but leaves the bar at the old value; Fill then animates bar and label up to the new
 * one, so it belongs after a rise. ShowGift presents the viewer, and ResetProgress takes the
 * number back to 0. Start comes before these, as it loads the stored value and sets the pace of
 * the count.
 */
#include "game/meta/GiftManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeDefinition.h"
#include "engine/store/Prefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/meta/GiftItemViewer.h"
#include "game/ui/SparkleEffect.h"

namespace game {

ENGINE_DEFINE_TYPE(GiftManager)

namespace {
// Equal to kStep, so each label step is one percent and the count ends on the target; change the
// two together.
constexpr int kCountSteps = 20;
constexpr glm::vec3 kPunch{0.0f, 0.0f, 3.0f};
constexpr float kPunchSeconds = 2.0f;
constexpr int kPunchVibrato = 10;
constexpr float kPunchElasticity = 1.0f;
}  // namespace

void GiftManager::DeclareFields(engine::FieldList<GiftManager>& f) {
    f("fillingImageContainer", &GiftManager::fillingImageContainer)("fillingImage", &GiftManager::fillingImage)(
        "fillingDuration", &GiftManager::fillingDuration)("percentsText", &GiftManager::percentsText)(
        "fullFillingEffects", &GiftManager::fullFillingEffects)("giftItemViewer", &GiftManager::giftItemViewer);
}

void GiftManager::Start() {
    // With a duration of 1 second, each of the 20 numbers stays for 0.05 seconds.
    percentsChangeInterval = fillingDuration / static_cast<float>(kCountSteps);
    LoadData();
}

// The game writes only multiples of 20 up to 100; anything outside 0..100 is a damaged store, taken as the
// nearest end so that a rise can neither overflow nor leave the bar beyond its ends.
void GiftManager::LoadData() {
    const int32_t stored = engine::Prefs::GetInt(GIFT_PERCENTS, 0);
    percents = std::clamp(stored, 0, kFull);
    if (percents != stored) {
        engine::Log::Warning("GiftManager: stored \"{}\" = {} is outside 0..100; read as {}", GIFT_PERCENTS, stored,
                             percents == kFull ? kFull - kStep : percents);
    }
    // A stored 250 is clamped to 100 and then taken as 80, so the next rise reaches 100 and raises
    // OnUnlock.
    if (percents == kFull) percents = kFull - kStep;
    if (engine::Image* bar = fillingImage.Get()) bar->SetFillAmount(static_cast<float>(percents) / kFull);
}

void GiftManager::SaveData() const { engine::Prefs::SetInt(GIFT_PERCENTS, percents); }

void GiftManager::SetText(int32_t value) {
    if (engine::Text* label = percentsText.Get()) label->SetText(fmt::format("{}%", value));
}

void GiftManager::RisePercents() {
    // Drawn before the rise to give Fill its starting point: from 40 the bar stands at 0.4 while
    // percents becomes 60.
    if (engine::Image* bar = fillingImage.Get()) bar->SetFillAmount(static_cast<float>(percents) / kFull);
    if (engine::CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(1.0f);
    SetText(percents);
    percents = std::clamp(percents + kStep, 0, kFull);
    if (percents >= kFull) {
        // Listeners run before the label changes and before SaveData, and find Percents() at 100.
        OnUnlock.Invoke();
        if (engine::Text* label = percentsText.Get()) label->SetText(kUnlockedText);
    } else {
        if (engine::CanvasGroup* container = fillingImageContainer.Get()) engine::Tweens::Fade(*container, 1.0f, kFillSeconds);
        if (game::GiftItemViewer* viewer = giftItemViewer.Get()) viewer->Hide();
    }
    SaveData();
}

void GiftManager::Fill() {
    if (engine::Image* bar = fillingImage.Get()) engine::Tweens::Fill(*bar, static_cast<float>(percents) / kFull, kFillSeconds);
    StartRoutine(ChangePercents());
}

engine::Routine GiftManager::ChangePercents() {
    // Copied because the count runs over many frames, and ResetProgress may set percents to 0
    // meanwhile. For a target of 60 the label goes from 40 through 41 up to 60.
    const int32_t target = percents;
    SetText(target - kStep);
    for (int i = 1; i <= kCountSteps; ++i) {
        SetText(target - kStep + i);
        co_await engine::Wait{percentsChangeInterval};
    }
}

void GiftManager::ShowGift() {
    game::GiftItemViewer* viewer = giftItemViewer.Get();
    if (viewer) viewer->Show();
    EnableFullFillingEffects(true);
    if (engine::CanvasGroup* container = fillingImageContainer.Get()) engine::Tweens::Fade(*container, 0.0f, kFillSeconds);
    // Swings the same transform that Show scales, so the Kill in Hide ends both.
    if (viewer) engine::Tweens::PunchRotation(viewer->transform(), kPunch, kPunchSeconds, kPunchVibrato, kPunchElasticity);
}

void GiftManager::EnableFullFillingEffects(bool enabled) {
    game::SparkleEffect* effect = fullFillingEffects.Get();
    if (!effect) return;
    if (enabled) {
        effect->gameObject().SetActive(true);
        effect->Play();
    } else {
        effect->Stop();
        effect->gameObject().SetActive(false);
    }
}

void GiftManager::ResetProgress(bool updateText) {
    if (engine::Image* bar = fillingImage.Get()) {
        // A fill still running would lift the bar again after it is set to 0.
        engine::Tweens::Kill(*bar);
        bar->SetFillAmount(0.0f);
    }
    if (updateText) SetText(0);
    percents = 0;
    SaveData();
}

}  // namespace game
