#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

// On a trigger: everything that enters it from one second after the trigger was created makes a copy of
// _fx, at the entering collider's x and z and this object's height plus _yOffset, unrotated. No layer is
// left out and there is no limit to the copies.
class FXOnTrigger final : public engine::Component {
    ENGINE_TYPE(FXOnTrigger, engine::Component)

public:
    static constexpr double kQuietSeconds = 1.0;

    float _yOffset = 0.0f;
    engine::Ref<engine::GameObject> _fx;

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

    static void DeclareFields(engine::FieldList<FXOnTrigger>& f);

private:
    double _startTime = 0.0;
};

}  // namespace game
