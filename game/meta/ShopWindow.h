#pragma once

#include "engine/core/Ref.h"
#include "game/ui/CanvasGroupBased.h"

namespace game {

class Button;

// The shop window of the main screen. Opening and closing it (and the frame rate that goes with it) is
// done by GameManager through the main screen's shop button and this window's close button.
class ShopWindow : public CanvasGroupBased {
    ENGINE_TYPE(ShopWindow, CanvasGroupBased)

public:
    engine::Ref<game::Button> closeButton;

    game::Button* CloseButton() const { return closeButton.Get(); }

    static void DeclareFields(engine::FieldList<ShopWindow>& f);
};

}  // namespace game
