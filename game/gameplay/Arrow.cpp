/*
 * A projectile flies until it meets a hostage or wood, then is fixed to what it struck, while a
 * timer set at start removes it in either case. The sticking helpers are static and take all they
 * need as arguments, so they do not depend on an Arrow component.
 */
#include "game/gameplay/Arrow.h"

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeDefinition.h"
#include "engine/core/World.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/base/Constants.h"

namespace game {

ENGINE_DEFINE_TYPE(Arrow)

void Arrow::DeclareFields(engine::FieldList<Arrow>&) {}

bool Arrow::SticksTo(int layer) {
    return layer == Constants::GameConst::LAYER_HOSTAGE_ID || layer == Constants::GameConst::LAYER_WOOD_ID;
}

void Arrow::StickInto(engine::GameObject& projectile, engine::Rigidbody* body, engine::GameObject& struck) {
    projectile.transform().SetParent(&struck.transform(), true);
    // The body is optional: without one the projectile is still attached and changes layer.
    if (body) {
        body->SetCollisionDetectionMode(engine::CollisionDetectionMode::ContinuousSpeculative);
        body->SetIsKinematic(true);
    }
    // Every collider of the projectile, on child objects too, leaves the ammunition layer.
    const std::function<void(engine::GameObject&)> toWreck = [&](engine::GameObject& go) {
        go.SetLayer(Constants::GameConst::LAYER_WRECK_ID);
        for (engine::Transform* child : go.transform().Children()) toWreck(child->gameObject());
    };
    toWreck(projectile);
}

void Arrow::Start() {
    rigidbody = GetComponent<engine::Rigidbody>();
    // Counted from the start, not from the impact: an arrow that sticks after 1 s rides along for
    // the remaining 3 s.
    world().Destroy(gameObject(), kLifetime);
}

void Arrow::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.gameObject || !SticksTo(collision.gameObject->Layer())) return;
    StickInto(gameObject(), rigidbody.Get(), *collision.gameObject);
    stuck = true;
}

}  // namespace game
