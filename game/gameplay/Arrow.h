#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Rigidbody;
}  // namespace engine

namespace game {

// A projectile that sticks into wood and hostages at its first contact with them and then rides on what
// it struck, on the wreck layer, where it no longer cuts ropes. It removes itself 4 s after it starts.
class Arrow : public engine::Component {
    ENGINE_TYPE(Arrow, engine::Component)

public:
    static constexpr float kLifetime = 4.0f;

    bool Stuck() const { return stuck; }

    // Whether a projectile sticks into an object on `layer` (hostage or wood).
    static bool SticksTo(int layer);
    // Makes `projectile` a child of `struck` where it is now, kinematic and on the wreck layer.
    static void StickInto(engine::GameObject& projectile, engine::Rigidbody* body, engine::GameObject& struck);

    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    static void DeclareFields(engine::FieldList<Arrow>& f);

private:
    engine::Ref<engine::Rigidbody> rigidbody;
    bool stuck = false;
};

}  // namespace game
