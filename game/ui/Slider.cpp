/*
 * Keeps one value in 0..1 and redraws fill, knob and label whenever it is set. Pointer positions
 * go through SetFromScreen and keyboard steps through Step; both end in SetValue, which is silent,
 * and raise the events themselves. A drag lasts from pointer down to pointer up, with Update
 * following the pointer in between.
 */
#include "game/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/TypeDefinition.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

ENGINE_DEFINE_TYPE(Slider)

void Slider::DeclareFields(engine::FieldList<Slider>& f) {
    f("fill", &Slider::fill)("knob", &Slider::knob)("valueText", &Slider::valueText)("value", &Slider::value)(
        "step", &Slider::step);
}

void Slider::Start() { SetValue(value); }

void Slider::SetValue(float v) {
    // NaN would pass through clamp unchanged, so anything not finite, even positive infinity,
    // becomes 0.
    value = std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f);
    UpdateView();
}

// With a step of 0.1, stepping up from 0.34 rounds 3.4 to 3, adds 1 and gives 0.4. At either end
// the value stays put, but both events are still raised.
void Slider::Step(int direction) {
    // Steps land on whole steps, so a value set by a drag joins the grid at its first step.
    const float steps = std::round(value / step) + static_cast<float>(direction);
    SetValue(steps * step);
    OnValueChanged.Invoke(value);
    OnValueCommitted.Invoke(value);
}

void Slider::UpdateView() {
    const auto* track = GetComponent<engine::RectTransform>();
    if (!track) return;
    const glm::vec2 size = track->Size();
    if (engine::RectTransform* f = fill.Get()) {
        // On a track 300 wide and 30 high, a value of 0.05 gives 15, which is raised to 30.
        f->SetSizeDelta({std::max(size.y, value * size.x), f->SizeDelta().y});
    }
    if (engine::RectTransform* k = knob.Get()) {
        // The offset counts from the track's middle: 0.25 on a width of 200 gives -50.
        k->SetAnchoredPosition({(value - 0.5f) * size.x, k->AnchoredPosition().y});
    }
    if (engine::Text* text = valueText.Get()) text->SetText(fmt::format("{}%", std::lround(value * 100.0f)));
}

void Slider::SetFromScreen(float x) {
    const auto* track = GetComponent<engine::RectTransform>();
    if (!track) return;
    const engine::Rect rect = track->ScreenRect();
    if (rect.Width() <= 0) return;
    const float before = value;
    // With the track from 100 to 300, x = 150 gives 0.25; a pointer beyond either end is clamped
    // by SetValue.
    SetValue((x - rect.min.x) / rect.Width());
    // Update calls this every frame of a drag, so a pointer held still must raise nothing.
    if (value != before) OnValueChanged.Invoke(value);
}

void Slider::OnPointerDown(const engine::PointerEventData& data) {
    dragging = true;
    SetFromScreen(data.position.x);
}

void Slider::Update() {
    if (!dragging) return;
    const engine::Input& input = world().Service<engine::Input>();
    if (input.GetMouseButton(0)) SetFromScreen(input.MousePosition().x);
}

void Slider::OnPointerUp(const engine::PointerEventData& data) {
    if (!dragging) return;
    dragging = false;
    // Takes in the last movement first, so the committed value is the one at the release point.
    SetFromScreen(data.position.x);
    OnValueCommitted.Invoke(value);
}

}  // namespace game
