#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

// A level prop on the bomb layer: striking wood, rock or a destroyer blows the struck object away, shows
// the explosion and removes the bomb a moment later. Contacts with every other layer are ignored.
class Bomb : public engine::Component {
    ENGINE_TYPE(Bomb, engine::Component)

public:
    static constexpr float kPopSeconds = 0.15f;
    static constexpr float kRemoveBombAfter = 0.25f;
    static constexpr float kRemoveExplosionAfter = 1.0f;

    // Holds the explosion effect; a child of the bomb, inactive until the blast.
    engine::Ref<engine::GameObject> explosionParticleSystemContainer;

    static bool BlowsUp(int layer);

    void OnCollisionEnter(const engine::Collision& collision) override;

    static void DeclareFields(engine::FieldList<Bomb>& f);
};

}  // namespace game
