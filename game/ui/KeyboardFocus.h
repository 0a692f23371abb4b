#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
}

namespace game {

// Keyboard control of a screen (a CanvasGroupBased on the same object) while it is shown and interactable:
// Up and Down (or Tab and Shift+Tab) move the focus through `items` in order, Left and Right step a
// focused slider, Enter and Space press the focused item as a tap at its centre would. The ring, drawn
// behind the item, marks the focus; it shows only once a key has been used and hides again at a pointer
// press, so mouse and touch players never see it.
class KeyboardFocus : public engine::Component {
    ENGINE_TYPE(KeyboardFocus, engine::Component)

public:
    std::vector<engine::Ref<engine::GameObject>> items;
    engine::Ref<engine::RectTransform> ring;
    // How far the ring reaches beyond the focused item, in canvas units.
    float margin = 18.0f;

    // -1 while nothing is focused.
    int Focused() const { return focused; }
    // Drops the focus (a screen that closes or opens again starts without one).
    void Clear();

    void Start() override;
    void Update() override;

    static void DeclareFields(engine::FieldList<KeyboardFocus>& f);

private:
    bool Live() const;
    void Move(int direction);
    void Press(engine::GameObject& item) const;
    void PlaceRing();

    int focused = -1;
};

}  // namespace game
