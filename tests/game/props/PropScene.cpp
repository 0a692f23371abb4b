/*
 * Builds a physics world for prop tests, fills it with boxes and thrown spheres, and advances it
 * in fixed frames. The constructor makes the world current before fetching its physics service;
 * the helpers then share that world, and both ways of advancing time go through the same tick.
 */
#include "PropScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "support/Thrown.h"

namespace game::test {

PropScene::PropScene() {
    engine::Paths::SetAssetDir(ROPESHOT_ASSET_DIR);
    world_.MakeCurrent();
    physics_ = &world_.Service<engine::PhysicsWorld>();
}

engine::GameObject& PropScene::Box(std::string_view name, const glm::vec3& at, const glm::vec3& size, int layer,
                                   bool trigger) {
    engine::GameObject& go = world_.CreateGameObject(name);
    go.SetLayer(layer);
    go.transform().SetPosition(at);
    auto& box = go.AddComponent<engine::BoxCollider>();
    box.SetSize(size);
    box.SetIsTrigger(trigger);
    return go;
}

engine::Rigidbody& PropScene::Throw(const glm::vec3& from, const glm::vec3& velocity, int layer) {
    return ThrowSphere(world_, from, velocity, layer);
}

void PropScene::Frames(int count) {
    for (int i = 0; i < count; ++i) world_.Tick(kFrame);
}

// The half-frame margin absorbs rounding in the clock: from 0 to 0.04 it ticks at 0 and 0.02, then
// stops. A time already reached ticks nothing.
void PropScene::RunUntil(double seconds) {
    while (Now() + static_cast<double>(kFrame) / 2 < seconds) world_.Tick(kFrame);
}

double PropScene::Now() const { return world_.GetTime().TimeSeconds(); }

}  // namespace game::test
