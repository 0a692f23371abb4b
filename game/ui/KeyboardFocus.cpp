/*
 * Moves a focus index through a screen's items by keyboard and turns key presses into slider steps
 * or pointer events. Update drives it each frame: it checks Live, lets a mouse press drop the
 * focus, applies the move keys, acts on the focused item and places the ring last. The index is
 * used on items unchecked, so the list must not shrink while something is focused.
 */
#include "game/ui/KeyboardFocus.h"

#include "engine/core/TypeDefinition.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/CanvasGroupBased.h"
#include "game/ui/Slider.h"

namespace game {

ENGINE_DEFINE_TYPE(KeyboardFocus)

void KeyboardFocus::DeclareFields(engine::FieldList<KeyboardFocus>& f) {
    f("items", &KeyboardFocus::items)("ring", &KeyboardFocus::ring)("margin", &KeyboardFocus::margin);
}

void KeyboardFocus::Start() { Clear(); }

void KeyboardFocus::Clear() {
    focused = -1;
    if (engine::RectTransform* r = ring.Get()) r->gameObject().SetActive(false);
}

bool KeyboardFocus::Live() const {
    const auto* screen = GetComponent<CanvasGroupBased>();
    const engine::CanvasGroup* group = screen ? screen->canvasGroup.Get() : nullptr;
    // IsShown alone is not enough: EnableInteractable(false) blocks a screen that stays visible,
    // and the keys must stop with it.
    return screen && screen->IsShown() && group && group->Interactable();
}

void KeyboardFocus::Move(int direction) {
    const int count = static_cast<int>(items.size());
    if (count == 0) return;
    int next = focused;
    // Skips items that are gone or switched off.
    for (int tries = 0; tries < count; ++tries) {
        // Wraps at both ends. With 3 items, +1 from 2 gives (2 + 1 + 3) % 3 = 0 and -1 from 0
        // gives 2; adding count keeps the sum from going negative. Without a focus, +1 starts at
        // the first item and -1 at the last. If no item is active, the focus stays where it was.
        next = next < 0 ? (direction > 0 ? 0 : count - 1) : (next + direction + count) % count;
        const engine::GameObject* item = items[static_cast<size_t>(next)].Get();
        if (item && item->ActiveInHierarchy()) {
            focused = next;
            return;
        }
    }
}

void KeyboardFocus::Press(engine::GameObject& item) const {
    const auto* rect = item.GetComponent<engine::RectTransform>();
    engine::PointerEventData data;
    data.position = data.pressPosition = rect ? rect->ScreenRect().Center() : glm::vec2(0.0f);
    data.hitObject = &item;
    data.pressObject = &item;
    // Handlers may hide or switch the screen: the list is taken first.
    std::vector<engine::Component*> components;
    for (const auto& c : item.Components()) components.push_back(c.get());
    for (engine::Component* c : components) {
        // Every component gets its down event before the first up, and every up before the first
        // click, the order of a real tap.
        if (auto* down = dynamic_cast<engine::PointerDownHandler*>(c)) down->OnPointerDown(data);
    }
    for (engine::Component* c : components) {
        if (auto* up = dynamic_cast<engine::PointerUpHandler*>(c)) up->OnPointerUp(data);
    }
    for (engine::Component* c : components) {
        if (auto* click = dynamic_cast<engine::PointerClickHandler*>(c)) click->OnPointerClick(data);
    }
}

void KeyboardFocus::PlaceRing() {
    engine::RectTransform* r = ring.Get();
    if (!r) return;
    const engine::GameObject* item = focused >= 0 ? items[static_cast<size_t>(focused)].Get() : nullptr;
    const auto* target = item ? item->GetComponent<engine::RectTransform>() : nullptr;
    r->gameObject().SetActive(target != nullptr);
    if (!target) return;
    const engine::Rect rect = target->CanvasRect();
    // The margin counts on both sides: at 18, an item of 200 by 80 gets a ring of 236 by 116
    // around the same centre.
    r->SetSize(rect.Size() + glm::vec2(2.0f * margin));
    r->SetCanvasPosition(rect.Center());
}

void KeyboardFocus::Update() {
    if (!Live()) {
        if (focused >= 0) Clear();
        return;
    }
    const engine::Input& input = world().Service<engine::Input>();
    if (input.GetMouseButtonDown(0)) {
        Clear();
        return;
    }
    using engine::Key;
    if (input.GetKeyDown(Key::Down) || input.GetKeyDown(Key::Tab)) Move(+1);
    if (input.GetKeyDown(Key::Up) || input.GetKeyDown(Key::BackTab)) Move(-1);
    // Looked up after the moves, so a key pressed in the same frame acts on the newly focused
    // item.
    engine::GameObject* item = focused >= 0 ? items[static_cast<size_t>(focused)].Get() : nullptr;
    if (item) {
        Slider* slider = item->GetComponent<Slider>();
        if (slider && input.GetKeyDown(Key::Left)) slider->Step(-1);
        if (slider && input.GetKeyDown(Key::Right)) slider->Step(+1);
        if (!slider && (input.GetKeyDown(Key::Enter) || input.GetKeyDown(Key::Space))) Press(*item);
    }
    // A press may have closed the screen.
    if (Live()) PlaceRing();
}

}  // namespace game
