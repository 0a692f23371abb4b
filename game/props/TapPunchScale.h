#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace game {

// A press on its object punches its scale: pushed by _punch, oscillating _vibrato times back to where it
// was over _duration. A press during a punch first completes the running one (without its callbacks), so
// every punch starts from the resting scale.
class TapPunchScale final : public engine::Component, public engine::PointerDownHandler {
    ENGINE_TYPE(TapPunchScale, engine::Component)

public:
    glm::vec3 _punch{1.0f, 1.0f, 1.0f};
    float _duration = 0.33f;
    int _vibrato = 10;
    float _elasticity = 1.0f;

    void OnPointerDown(const engine::PointerEventData& data) override;

    static void DeclareFields(engine::FieldList<TapPunchScale>& f);
};

}  // namespace game
