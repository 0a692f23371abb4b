#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {
class World;
}

namespace game {

// A short jolt of the camera it sits on, for a bomb's blast: the camera is pushed by `punch` and swings back
// to exactly where it stood. A blast during another's jolt finishes that one first, so two never add up.
class CameraPunch : public engine::Component {
    ENGINE_TYPE(CameraPunch, engine::Component)

public:
    glm::vec3 punch{0.0f, -0.3f, 0.0f};
    float duration = 0.35f;
    int vibrato = 14;

    void Punch();
    // The main camera's, if it has one.
    static CameraPunch* OfMainCamera(engine::World& world);

    static void DeclareFields(engine::FieldList<CameraPunch>& f);
};

}  // namespace game
