#include "game/ui/MainScreen.h"

#include "engine/core/TypeDefinition.h"
#include "game/meta/ShopWindow.h"
#include "game/ui/Button.h"

namespace game {

ENGINE_DEFINE_TYPE(MainScreen)

void MainScreen::DeclareFields(engine::FieldList<MainScreen>& f) {
    f("shopWindow", &MainScreen::shopWindow)("shopButton", &MainScreen::shopButton);
}

void MainScreen::Start() {
    if (game::ShopWindow* window = shopWindow.Get()) window->Enable(false);
}

}  // namespace game
