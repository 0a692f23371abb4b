#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
class GameObject;
}

namespace game {

// The key object of a level, with a trigger collider; a level reaches it through Level::Key. On levels
// whose counter is not a multiple of 3 the level switches it off when it starts. Whether a key is offered
// and what a collection counts is KeyManager's business: the key only reports projectiles passing through.
class Key : public engine::Component {
    ENGINE_TYPE(Key, engine::Component)

public:
    static constexpr float kAppearSeconds = 1.0f;
    static constexpr float kFlightSeconds = 0.55f;
    static constexpr float kFlightEndScale = 0.45f;

    // What the key looks like; a collection sends a copy of it flying.
    engine::Ref<engine::GameObject> visual;

    // Raised when a collider on the ammunition layer enters the key's trigger.
    engine::Event<> OnCollected;

    // Grows the key from nothing to its full size.
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    // A copy of the key's look, beside the key under the level, flies to `target` (a world point) shrinking
    // and is gone on arrival; the key itself is left as it is (its collector destroys it).
    void SendFlyingTo(const glm::vec3& target);

    static void DeclareFields(engine::FieldList<Key>& f);
};

}  // namespace game
