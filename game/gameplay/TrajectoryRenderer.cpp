/*
 * Draws a ballistic path with a fixed pool of dots that Start creates as hidden children. Enable
 * must switch the path on before ShowTrajectory does anything; each call then recomputes every dot
 * from launch velocity and the physics world's gravity. The colour goes through the shared
 * material, independent of the dots.
 */
#include "game/gameplay/TrajectoryRenderer.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeDefinition.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Material.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"

namespace game {

ENGINE_DEFINE_TYPE(TrajectoryRenderer)

void TrajectoryRenderer::DeclareFields(engine::FieldList<TrajectoryRenderer>& f) {
    f("dotPrefab", &TrajectoryRenderer::dotPrefab)("dotMaterial", &TrajectoryRenderer::dotMaterial)(
        "dotsCount", &TrajectoryRenderer::dotsCount);
}

void TrajectoryRenderer::Start() {
    dots.clear();
    if (dotsCount <= 0) return;
    if (!dotPrefab) {
        engine::Log::Error("TrajectoryRenderer on \"{}\": dotPrefab is not set, no path will show",
                           gameObject().Name());
        return;
    }
    dots.reserve(static_cast<size_t>(dotsCount));
    for (int i = 0; i < dotsCount; ++i) {
        engine::GameObject& dot = world().Instantiate(*dotPrefab, &transform());
        // Shrinks linearly towards kLastDotScale without quite reaching it: with 10 dots the first
        // is 1.0 and the last 1 - 0.3 * 0.9 = 0.73.
        const float scale = 1.0f + (kLastDotScale - 1.0f) * static_cast<float>(i) / static_cast<float>(dotsCount);
        dot.transform().SetLocalScale(glm::vec3(scale));
        dot.SetActive(false);
        dots.emplace_back(&dot);
    }
}

void TrajectoryRenderer::Enable(bool enabled) {
    isShown = enabled;
    // Shows the dots wherever they last stood; the next ShowTrajectory places them and hides those
    // too high.
    for (const engine::Ref<engine::GameObject>& dot : dots) {
        if (dot) dot->SetActive(enabled);
    }
}

void TrajectoryRenderer::ShowTrajectory(const glm::vec3& origin, const glm::vec3& force) {
    if (!isShown) return;
    const glm::vec3 gravity = world().Service<engine::PhysicsWorld>().Gravity();
    const float top = PlayAreaTop();
    for (size_t i = 0; i < dots.size(); ++i) {
        if (!dots[i]) continue;
        const float t = static_cast<float>(i) * kTimeStep;
        // Constant-acceleration motion. Dot 4 has t = 0.2, so 10 units/s upwards under a gravity
        // of -9.81 puts it 2 - 0.196 = 1.804 above the origin.
        glm::vec3 position = origin + force * t + gravity * (t * t * 0.5f);
        position.z = kDotsZ;
        dots[i]->transform().SetPosition(position);
        // Above the play area's top the path would run under the interface; it shows again coming down.
        dots[i]->SetActive(position.y <= top);
    }
}

float TrajectoryRenderer::PlayAreaTop() const {
    const LevelManager* levels = LevelManager::Instance();
    const Level* level = levels ? levels->CurrentLevelContainer() : nullptr;
    // With no level loaded the limit is infinite, so no dot is cut off.
    return level ? level->WorldPlayArea().w : std::numeric_limits<float>::infinity();
}

void TrajectoryRenderer::SetColor(const engine::Color& color) {
    if (engine::Material* material = dotMaterial.Get()) material->SetColor(color);
}

}  // namespace game
