/*
 * Turns each request for a screen into a full layout of five flags and applies it to every screen
 * at once, so no screen keeps its state from the layout before. The start and game layouts go up
 * immediately; the complete and losing ones wait in a routine, then go up with their jingle.
 */
#include "game/ui/SceneUI.h"

#include "engine/core/Log.h"
#include "engine/core/TypeDefinition.h"
#include "game/meta/ChestScreen.h"
#include "game/ui/CompleteScreen.h"
#include "game/ui/GameScreen.h"
#include "game/ui/LosingScreen.h"
#include "game/ui/MainScreen.h"

namespace game {

ENGINE_DEFINE_TYPE(SceneUI)

void SceneUI::DeclareFields(engine::FieldList<SceneUI>& f) {
    f("mainScreen", &SceneUI::mainScreen)("gameScreen", &SceneUI::gameScreen)("completeScreen", &SceneUI::completeScreen)(
        "losingScreen", &SceneUI::losingScreen)("chestScreen", &SceneUI::chestScreen);
}

void SceneUI::Start() { ShowStartScreens(); }

// Flags follow the order of Layout: main, game, complete, losing, chest. The chest flag is false
// in every layout here, so each switch hides that screen.
void SceneUI::ShowStartScreens() { Apply({true, true, false, false, false}); }

void SceneUI::ShowGameScreen() { Apply({false, true, false, false, false}); }

void SceneUI::ShowCompleteScreen() {
    StartRoutine(ApplyAfter(kCompleteScreenDelay, {false, false, true, false, false}, sounds::kLevelWon));
}

void SceneUI::ShowLosingScreen() {
    StartRoutine(ApplyAfter(kLosingScreenDelay, {false, false, false, true, false}, sounds::kLevelLost));
}

void SceneUI::Apply(const Layout& layout) {
    const std::pair<CanvasGroupBased*, bool> screens[] = {
        {mainScreen.Get(), layout.main},
        {gameScreen.Get(), layout.game},
        {completeScreen.Get(), layout.complete},
        {losingScreen.Get(), layout.losing},
        {chestScreen.Get(), layout.chest},
    };
    for (const auto& [screen, shown] : screens) {
        // A screen that is not assigned is skipped; the others still switch.
        if (screen) screen->Enable(shown);
    }
}

// The layout is taken by value because the routine runs on after the caller's temporary is gone. A
// pending routine is not cancelled by a later Show call, so its layout still replaces whatever is
// up when the wait ends.
engine::Routine SceneUI::ApplyAfter(float seconds, Layout layout, SoundCue jingle) {
    co_await engine::Wait{seconds};
    Apply(layout);
    PlaySound(world(), jingle);
}

}  // namespace game
