#pragma once

#include "engine/core/Color.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"
#include "game/ui/CanvasGroupBased.h"

namespace engine {
class Image;
}

namespace game {

// The game's own tap element. A hidden button gets no clicks (its group stops blocking pointer rays); a
// visible one that is not interactable swallows them silently.
class Button : public CanvasGroupBased, public engine::PointerClickHandler {
    ENGINE_TYPE(Button, CanvasGroupBased)

public:
    // Raised on a click while the button is interactable.
    engine::Event<> OnClick;

    // Greys the image out (or gives back the colour it had at start) when both the image and the canvas
    // group are present.
    void SetInteractable(bool value);
    bool Interactable() const { return interactable; }
    void OnPointerClick(const engine::PointerEventData& data) override;

    // Takes the image on the same object and its colour; clicks count from here on.
    void Start() override;

private:
    engine::Ref<engine::Image> image;
    bool interactable = false;
    engine::Color originalColor;
};

// Shows or hides a button behind a reference that may be empty.
inline void SetShown(const engine::Ref<Button>& button, bool shown) {
    if (Button* b = button.Get()) b->Enable(shown);
}

}  // namespace game
