#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/base/SoundCue.h"

namespace game {

class ChestScreen;
class CompleteScreen;
class GameScreen;
class LosingScreen;
class MainScreen;

// The scene's screen switcher: one fixed layout per game state, applied by Enable calls in the order main,
// game, complete, losing, chest.
class SceneUI : public engine::Component {
    ENGINE_TYPE(SceneUI, engine::Component)

public:
    static constexpr float kCompleteScreenDelay = 2.0f;
    static constexpr float kLosingScreenDelay = 1.0f;

    engine::Ref<game::MainScreen> mainScreen;
    engine::Ref<game::GameScreen> gameScreen;
    engine::Ref<game::CompleteScreen> completeScreen;
    engine::Ref<game::LosingScreen> losingScreen;
    engine::Ref<game::ChestScreen> chestScreen;

    game::MainScreen* MainScreen() const { return mainScreen.Get(); }
    game::GameScreen* GameScreen() const { return gameScreen.Get(); }
    game::CompleteScreen* CompleteScreen() const { return completeScreen.Get(); }
    game::LosingScreen* LosingScreen() const { return losingScreen.Get(); }
    game::ChestScreen* ChestScreen() const { return chestScreen.Get(); }

    // Main and game screens.
    void ShowStartScreens();
    // The game screen alone.
    void ShowGameScreen();
    // The complete screen alone, 2 s from now; the layout before it stays up until then.
    void ShowCompleteScreen();
    // The losing screen alone, 1 s from now. Neither delayed layout looks at the game state again.
    void ShowLosingScreen();

    // The start layout.
    void Start() override;

    static void DeclareFields(engine::FieldList<SceneUI>& f);

private:
    struct Layout {
        bool main, game, complete, losing, chest;
    };
    void Apply(const Layout& layout);
    // The jingle sounds as the layout goes up.
    engine::Routine ApplyAfter(float seconds, Layout layout, SoundCue jingle);
};

}  // namespace game
