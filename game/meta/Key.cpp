/*
 * Grows the key in on start and raises OnCollected when a collider on the ammunition layer enters
 * it. KeyManager answers by removing its handler, calling SendFlyingTo and then destroying the key
 * in the same call. The flight therefore runs on a separate copy, which outlives the key and is
 * destroyed when its move ends.
 */
#include "game/meta/Key.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeDefinition.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "game/base/Constants.h"

namespace game {

ENGINE_DEFINE_TYPE(Key)

void Key::DeclareFields(engine::FieldList<Key>& f) { f("visual", &Key::visual); }

void Key::Start() {
    transform().SetLocalScale(glm::vec3(0.0f));
    engine::Tweens::Scale(transform(), glm::vec3(1.0f), kAppearSeconds);
}

void Key::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().Layer() != Constants::GameConst::LAYER_AMMUNATION_ID) return;
    OnCollected.Invoke();
}

void Key::SendFlyingTo(const glm::vec3& target) {
    const engine::GameObject* look = visual.Get();
    if (!look) return;
    const engine::Transform& from = look->transform();
    engine::GameObject& copy = world().Instantiate(*look, from.Position(), from.Rotation(), transform().Parent());
    copy.SetName("FlyingKey");
    engine::Transform& flying = copy.transform();
    flying.SetLocalScale(from.LossyScale());
    engine::World& w = world();
    // The lambda holds the world and a checked Ref, not `this`: the key is usually gone before the
    // 0.55 s flight ends.
    const engine::Ref<engine::GameObject> gone = &copy;
    engine::Tweens::Scale(flying, flying.LocalScale() * kFlightEndScale, kFlightSeconds).SetEase(engine::Ease::InQuad);
    engine::Tweens::Move(flying, target, kFlightSeconds).SetEase(engine::Ease::InOutQuad).OnComplete([&w, gone] {
        if (gone) w.Destroy(*gone);
    });
}

}  // namespace game
