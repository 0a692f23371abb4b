#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"

namespace game {

// An on/off switch: a tap flips it, shows the on or the off look and pops the switch (an unscaled tween, so
// it pops in a paused game too).
class ToggleSwitch : public engine::Component, public engine::PointerClickHandler {
    ENGINE_TYPE(ToggleSwitch, engine::Component)

public:
    static constexpr float kPressedScale = 1.1f;
    static constexpr float kPopSeconds = 0.2f;

    engine::Ref<engine::GameObject> onView;
    engine::Ref<engine::GameObject> offView;

    // Raised after a tap has flipped the switch, with its new state.
    engine::Event<bool> OnToggled;

    bool IsOn() const { return isOn; }
    // Sets the state and the look, without raising anything.
    void SetOn(bool on);

    void Start() override;
    void OnPointerClick(const engine::PointerEventData& data) override;

    static void DeclareFields(engine::FieldList<ToggleSwitch>& f);

private:
    bool isOn = false;
};

}  // namespace game
