/*
 * Writes the level counter into the in-play screen and switches its vibration button; a reference
 * the scene leaves empty is skipped.
 */
#include "game/ui/GameScreen.h"

#include <fmt/format.h>

#include "engine/core/TypeDefinition.h"
#include "engine/ui/Text.h"
#include "game/base/Statistics.h"
#include "game/ui/Button.h"

namespace game {

ENGINE_DEFINE_TYPE(GameScreen)

void GameScreen::DeclareFields(engine::FieldList<GameScreen>& f) {
    f("currentLevel", &GameScreen::currentLevel)("restartButton", &GameScreen::restartButton)("VibroButton",
                                                                                              &GameScreen::VibroButton);
}

void GameScreen::UpdateLevelNumberText() {
    // The counter is read at this moment, so the text keeps the old number until this is called
    // again.
    if (engine::Text* text = currentLevel.Get()) text->SetText(fmt::format("LEVEL {}", Statistics::Level()));
}

void GameScreen::SetVibroButtonState(bool visible) {
    if (engine::GameObject* button = VibroButton.Get()) button->SetActive(visible);
}

}  // namespace game
