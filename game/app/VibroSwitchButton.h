#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"

namespace game {

class VibroSettings;

// The on/off switch of the vibration setting on a screen button: shows the on or the off look, and a
// press flips the setting, pops the button and, when vibration has just come on, plays the success pattern.
class VibroSwitchButton final : public engine::Component, public engine::PointerDownHandler {
    ENGINE_TYPE(VibroSwitchButton, engine::Component)

public:
    static constexpr float kPressedScale = 1.1f;
    static constexpr float kPopSeconds = 0.2f;

    static void DeclareFields(engine::FieldList<VibroSwitchButton>& f) {
        f("_activeView", &VibroSwitchButton::_activeView)("_inActiveView", &VibroSwitchButton::_inActiveView);
    }

    // Resolves the setting from the application container, then shows it.
    void Awake() override;
    void OnPointerDown(const engine::PointerEventData& data) override;

    // The look for vibration on and for vibration off.
    engine::Ref<engine::GameObject> _activeView;
    engine::Ref<engine::GameObject> _inActiveView;

private:
    void UpdateView();

    VibroSettings* _playerSettings = nullptr;
};

}  // namespace game
