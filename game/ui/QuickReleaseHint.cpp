/*
 * Listens to the input handler's quick release event, shows the line at once and leaves hiding it
 * to a routine whose id is kept in fading. Without a GameManager or input handler at start, the
 * hint stays hidden.
 */
#include "game/ui/QuickReleaseHint.h"

#include "engine/core/TypeDefinition.h"
#include "game/core/GameManager.h"
#include "game/gameplay/InputHandler.h"

namespace game {

ENGINE_DEFINE_TYPE(QuickReleaseHint)

void QuickReleaseHint::DeclareFields(engine::FieldList<QuickReleaseHint>& /*f*/) {}

void QuickReleaseHint::Start() {
    Enable(false);
    const GameManager* manager = GameManager::Instance();
    if (InputHandler* input = manager ? manager->inputHandler.Get() : nullptr) {
        input->OnQuickRelease.Add(this, &QuickReleaseHint::InputHandler_OnQuickRelease);
        subscribed = true;
    }
}

void QuickReleaseHint::OnDestroy() {
    if (!subscribed) return;
    const GameManager* manager = GameManager::Instance();
    if (InputHandler* input = manager ? manager->inputHandler.Get() : nullptr) {
        input->OnQuickRelease.Remove(this, &QuickReleaseHint::InputHandler_OnQuickRelease);
    }
}

// Another quick release while it shows keeps it up from then on.
void QuickReleaseHint::InputHandler_OnQuickRelease() {
    Show(true, kFadeInSeconds);
    // Restarts the wait: a second release 1 s after the first moves the fade-out from 1.4 s to 2.4
    // s.
    if (fading) StopRoutine(fading);
    fading = StartRoutine(FadeOutLater());
}

engine::Routine QuickReleaseHint::FadeOutLater() {
    co_await engine::Wait{kShownSeconds};
    Show(false, kFadeOutSeconds);
    // The routine is over, so the next release has nothing to stop.
    fading = {};
}

}  // namespace game
