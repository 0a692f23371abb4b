#pragma once

#include "engine/core/Component.h"

namespace game {

// Shows each saved hostage as a figure rising at a fixed spot of the scene.
class SavedHostagesManager : public engine::Component {
    ENGINE_TYPE(SavedHostagesManager, engine::Component)

public:
    // Removes every figure at once (restart).
    void Reset();
};

}  // namespace game
