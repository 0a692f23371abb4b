#pragma once

#include "engine/core/Ref.h"
#include "game/ui/CanvasGroupBased.h"

namespace engine {
class Text;
}

namespace game {

// Shown 1 s after a loss; its text pulses from the start of the scene whether or not it is shown.
class LosingScreen : public CanvasGroupBased {
    ENGINE_TYPE(LosingScreen, CanvasGroupBased)

public:
    static constexpr float kPulseHalfPeriod = 1.0f;

    engine::Ref<engine::Text> fadedText;

    // Starts the endless pulse: opacity to 0 over 1 s, back to 1 over 1 s.
    void Start() override;

    static void DeclareFields(engine::FieldList<LosingScreen>& f);
};

}  // namespace game
