#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

// On the entrance's trigger: a projectile, bomb or hostage that enters is taken out of play, moved to the
// exit and put back, rotation and velocity as they were; anything on another layer passes through. A
// hostage or projectile moves whole, from the topmost of its bodies on the entering layer, so a limb that
// enters first does not leave the figure behind.
class Teleport final : public engine::Component {
    ENGINE_TYPE(Teleport, engine::Component)

public:
    // The entrance, which carries the trigger; for the scene's author, never read here.
    engine::Ref<engine::GameObject> input;
    // The exit point.
    engine::Ref<engine::GameObject> output;

    // Whether a collider on `layer` is taken through: bombs, projectiles and hostages.
    static bool Carries(int layer);

    // A teleport without an exit logs that once, naming its object, and lets everything pass.
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void CheckFields(std::vector<std::string>& problems) const override;

    static void DeclareFields(engine::FieldList<Teleport>& f);

private:
    bool reported = false;
};

}  // namespace game
