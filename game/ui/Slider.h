#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace game {

// A horizontal slider of a value in 0..1 on its own rectangle (the track): press or drag anywhere on it to
// set the value, or step it from the keyboard. The fill grows from the track's left end, the knob rides at
// the value and the label shows it in percent. Works while the game is paused (nothing here is timed).
class Slider : public engine::Component, public engine::PointerDownHandler, public engine::PointerUpHandler {
    ENGINE_TYPE(Slider, engine::Component)

public:
    // Anchored at the track's left end; its width follows the value, never below its height (round ends).
    engine::Ref<engine::RectTransform> fill;
    engine::Ref<engine::RectTransform> knob;
    engine::Ref<engine::Text> valueText;
    float step = 0.1f;

    // Raised while the value moves (a drag, a step).
    engine::Event<float> OnValueChanged;
    // Raised when a change is done: the press let go, or a step taken.
    engine::Event<float> OnValueCommitted;

    float Value() const { return value; }
    // Sets the value (clamped) and the look, without raising anything.
    void SetValue(float v);
    // One step up (+1) or down (-1); raises both events.
    void Step(int direction);
    bool Dragging() const { return dragging; }

    void Start() override;
    void Update() override;
    void OnPointerDown(const engine::PointerEventData& data) override;
    void OnPointerUp(const engine::PointerEventData& data) override;

    static void DeclareFields(engine::FieldList<Slider>& f);

private:
    void SetFromScreen(float x);
    void UpdateView();

    float value = 1.0f;
    bool dragging = false;
};

}  // namespace game
