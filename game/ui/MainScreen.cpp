/*
 * Closes the shop window when the scene starts and shows or hides the goal pill on request.
 */
#include "game/ui/MainScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeDefinition.h"
#include "engine/ui/Text.h"
#include "game/meta/ShopWindow.h"
#include "game/ui/Button.h"

namespace game {

ENGINE_DEFINE_TYPE(MainScreen)

void MainScreen::DeclareFields(engine::FieldList<MainScreen>& f) {
    f("shopWindow", &MainScreen::shopWindow)("shopButton", &MainScreen::shopButton)("goal", &MainScreen::goal)(
        "goalText", &MainScreen::goalText);
}

void MainScreen::Start() {
    if (game::ShopWindow* window = shopWindow.Get()) window->Enable(false);
}

void MainScreen::ShowGoal(const std::string& text) {
    // The label is set before the pill is switched, so the pill does not come up with the old
    // text.
    if (engine::Text* label = goalText.Get()) label->SetText(text);
    if (engine::GameObject* pill = goal.Get()) pill->SetActive(!text.empty());
}

}  // namespace game
