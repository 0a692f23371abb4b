#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
}

namespace game {

// Turns the player's drag into an aim and a release into a shot; the first real drag on the main screen
// starts the game.
class InputHandler : public engine::Component {
    ENGINE_TYPE(InputHandler, engine::Component)

public:
    engine::Ref<engine::Camera> camera;
    // Scale from drag length (world units) to launch direction.
    float touchMultiplier = 2.0f;

    // Raised when a drag begins while the game is on the main screen.
    engine::Event<> OnPlayerReady;

    static void DeclareFields(engine::FieldList<InputHandler>& f);
};

}  // namespace game
