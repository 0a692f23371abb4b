#pragma once

#include "engine/core/Ref.h"
#include "game/ui/CanvasGroupBased.h"

namespace engine {
class Text;
}

namespace game {

class Button;

// The level-complete screen: its headline and the button that leads on to the next level.
class CompleteScreen : public CanvasGroupBased {
    ENGINE_TYPE(CompleteScreen, CanvasGroupBased)

public:
    engine::Ref<engine::Text> text;
    engine::Ref<game::Button> nextLevelButton;

    game::Button* NextLevelButton() const { return nextLevelButton.Get(); }

    // "LEVEL {0} COMPLETE!" with the level counter; called before the counter rises, so it names the level
    // just won.
    void UpdateCompleteText();

    static void DeclareFields(engine::FieldList<CompleteScreen>& f);
};

}  // namespace game
