#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "game/ui/CanvasGroupBased.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class Button;
class ShopWindow;

// The start screen: the shop button and the shop window it opens, and a tutorial level's goal line.
class MainScreen : public CanvasGroupBased {
    ENGINE_TYPE(MainScreen, CanvasGroupBased)

public:
    engine::Ref<game::ShopWindow> shopWindow;
    engine::Ref<game::Button> shopButton;
    // The pill that says a tutorial level's goal, and its text; hidden while no tutorial asks for it.
    engine::Ref<engine::GameObject> goal;
    engine::Ref<engine::Text> goalText;

    game::ShopWindow* ShopWindow() const { return shopWindow.Get(); }
    game::Button* ShopButton() const { return shopButton.Get(); }
    // Shows the goal line with this text; an empty text hides it.
    void ShowGoal(const std::string& text);

    // The shop starts hidden.
    void Start() override;

    static void DeclareFields(engine::FieldList<MainScreen>& f);
};

}  // namespace game
