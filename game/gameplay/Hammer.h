#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class Rigidbody;
}

namespace game {

// A projectile that tumbles freely under physics and, destroyDuration seconds after it starts, shrinks
// away over 1 s and is removed half a second after that.
class Hammer : public engine::Component {
    ENGINE_TYPE(Hammer, engine::Component)

public:
    static constexpr float kShrinkSeconds = 1.0f;
    static constexpr float kRemoveAfterShrinkStart = 1.5f;

    float destroyDuration = 2.0f;

    void Start() override;

    static void DeclareFields(engine::FieldList<Hammer>& f);

private:
    engine::Routine ShrinkAway();

    engine::Ref<engine::Rigidbody> rigidbody;
    engine::Wait wait{0.0f};
};

}  // namespace game
