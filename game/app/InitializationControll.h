#pragma once

#include "engine/core/Component.h"

namespace game {

// In a scene that needs the application container: entered without one (the init scene never ran), it
// warns, vibrates the device once and goes back to the init scene, which then starts the game properly.
class InitializationControll final : public engine::Component {
    ENGINE_TYPE(InitializationControll, engine::Component)

public:
    static constexpr int kInitSceneBuildIndex = 0;
    static const char* const kWarning;

    void Awake() override;
};

}  // namespace game
