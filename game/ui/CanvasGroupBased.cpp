/*
 * Shows and hides a screen element through its canvas group. Enable, Show and EnableInteractable
 * set the group first through SetTouchable and raise their event last, so listeners find the new
 * state in place.
 */
#include "game/ui/CanvasGroupBased.h"

#include "engine/core/Log.h"
#include "engine/core/TypeDefinition.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"

namespace game {

ENGINE_DEFINE_TYPE(CanvasGroupBased)

void CanvasGroupBased::DeclareFields(engine::FieldList<CanvasGroupBased>& f) { f("canvasGroup", &CanvasGroupBased::canvasGroup); }

// A missing group is only logged: the other methods skip the group but still record visibility and
// raise their events.
void CanvasGroupBased::Awake() {
    if (!canvasGroup) engine::Log::Error("{} on \"{}\": canvasGroup is not set", Type().Name(), gameObject().Name());
}

void CanvasGroupBased::Enable(bool enabled) {
    isShown = enabled;
    if (engine::CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(enabled ? 1.0f : 0.0f);
    SetTouchable(enabled);
    OnEnableAll.Invoke(enabled);
}

void CanvasGroupBased::Show(bool enabled, float duration) {
    isShown = enabled;
    if (engine::CanvasGroup* group = canvasGroup.Get()) engine::Tweens::Fade(*group, enabled ? 1.0f : 0.0f, duration);
    // Not tied to the fade: an element fading out over 2 seconds refuses touches from the first
    // moment.
    SetTouchable(enabled);
    OnEnableAll.Invoke(enabled);
}

void CanvasGroupBased::EnableInteractable(bool enabled) {
    SetTouchable(enabled);
    OnEnableInteractable.Invoke(enabled);
}

void CanvasGroupBased::SetTouchable(bool enabled) {
    if (engine::CanvasGroup* group = canvasGroup.Get()) {
        group->SetBlocksRaycasts(enabled);
        group->SetInteractable(enabled);
    }
}

}  // namespace game
