#pragma once

#include "engine/core/Component.h"

namespace game {

// Keeps its scene object (the root it stands under) alive across scene loads.
class DontDestroyOnLoad final : public engine::Component {
    ENGINE_TYPE(DontDestroyOnLoad, engine::Component)

public:
    void Awake() override;
};

}  // namespace game
