#pragma once

#include "engine/core/Ref.h"
#include "game/ui/CanvasGroupBased.h"

namespace game {

class Button;
class ShopWindow;

// The start screen: the shop button and the shop window it opens.
class MainScreen : public CanvasGroupBased {
    ENGINE_TYPE(MainScreen, CanvasGroupBased)

public:
    engine::Ref<game::ShopWindow> shopWindow;
    engine::Ref<game::Button> shopButton;

    game::ShopWindow* ShopWindow() const { return shopWindow.Get(); }
    game::Button* ShopButton() const { return shopButton.Get(); }

    // The shop starts hidden.
    void Start() override;

    static void DeclareFields(engine::FieldList<MainScreen>& f);
};

}  // namespace game
