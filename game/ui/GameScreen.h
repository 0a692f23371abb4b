#pragma once

#include "engine/core/Ref.h"
#include "game/ui/CanvasGroupBased.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class Button;

// The in-play screen: the level counter, the restart button and the optional vibration switch.
class GameScreen : public CanvasGroupBased {
    ENGINE_TYPE(GameScreen, CanvasGroupBased)

public:
    engine::Ref<engine::Text> currentLevel;
    engine::Ref<game::Button> restartButton;
    // Optional: the object holding the vibration switch.
    engine::Ref<engine::GameObject> VibroButton;

    game::Button* RestartButton() const { return restartButton.Get(); }

    // "LEVEL " and the level counter, e.g. "LEVEL 7".
    void UpdateLevelNumberText();
    // Switches the vibration button's object on or off; nothing when the scene gives none.
    void SetVibroButtonState(bool visible);

    static void DeclareFields(engine::FieldList<GameScreen>& f);
};

}  // namespace game
