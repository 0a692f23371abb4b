#include "game/meta/Key.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeDefinition.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "game/base/Constants.h"

namespace game {

ENGINE_DEFINE_TYPE(Key)

void Key::Start() {
    transform().SetLocalScale(glm::vec3(0.0f));
    engine::Tweens::Scale(transform(), glm::vec3(1.0f), kAppearSeconds);
}

void Key::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().Layer() != Constants::GameConst::LAYER_AMMUNATION_ID) return;
    OnCollected.Invoke();
}

}  // namespace game
