#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody;
}

namespace game {

// Turns its object every frame to face along the velocity of a rigid body (against it with `invert`);
// without a body, or while the body stands still, it leaves the object as it is.
class LookAt final : public engine::Component {
    ENGINE_TYPE(LookAt, engine::Component)

public:
    engine::Ref<engine::Rigidbody> rigidbody;
    bool invert = false;

    void Update() override;

    static void DeclareFields(engine::FieldList<LookAt>& f);
};

}  // namespace game
