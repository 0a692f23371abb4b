/*
 * Simulates the throw that the hand's current drag would make and lays a row of dots along it.
 * Start builds the dots hidden, ChangeShowState turns them on and off, and while they are on,
 * Update recomputes the path each frame: hand positions become a drag on the z = 0 plane, the drag
 * becomes a launch velocity, and the velocity with gravity gives one point per dot. `dots` and
 * `points` share their indices, so Start sizes them alike.
 */
#include "game/ui/TutorialViewer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeDefinition.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/gameplay/Ammunition.h"
#include "game/gameplay/InputHandler.h"
#include "game/props/ColorManager.h"

namespace game {

ENGINE_DEFINE_TYPE(TutorialViewer)

void TutorialViewer::DeclareFields(engine::FieldList<TutorialViewer>& f) {
    f("dotPrefab", &TutorialViewer::dotPrefab)("dotsCount", &TutorialViewer::dotsCount)(
        "hand", &TutorialViewer::hand)("handStartPos", &TutorialViewer::handStartPos)(
        "shootStartPos", &TutorialViewer::shootStartPos);
}

void TutorialViewer::Start() {
    dots.clear();
    // A negative count is taken as zero, since the cast to size_t would turn it into a huge size.
    points.assign(static_cast<size_t>(std::max(dotsCount, 0)), glm::vec3(0.0f));
    if (!dotPrefab || !hand || !handStartPos || !shootStartPos) {
        engine::Log::Error(
            "TutorialViewer on \"{}\": dotPrefab, hand, handStartPos and shootStartPos must all be set",
            gameObject().Name());
        // Keeps `points` as empty as `dots`, so no path is reported without dots.
        points.clear();
        return;
    }
    dots.reserve(points.size());
    for (int k = 0; k < dotsCount; ++k) {
        engine::GameObject& dot = world().Instantiate(*dotPrefab, &transform());
        dot.transform().SetPosition(handStartPos->transform().Position());
        // Dots shrink along the path: with 10 of them the first has scale 1.0 and the tenth 1 -
        // 0.3 * 0.9 = 0.73.
        const float scale =
            1.0f + (kLastDotScale - 1.0f) * static_cast<float>(k) / static_cast<float>(dotsCount);
        dot.transform().SetLocalScale(glm::vec3(scale));
        dot.SetActive(false);
        dots.emplace_back(&dot);
    }
    if (const ColorManager* colors = ColorManager::Instance()) {
        for (const engine::Ref<engine::GameObject>& dot : dots) {
            for (engine::MeshRenderer* renderer : dot->GetComponentsInChildren<engine::MeshRenderer>(true)) {
                renderer->GetMaterial().SetColor(colors->ColorSet().TrajectoryColor);
            }
        }
    }
    FollowThrower();
}

void TutorialViewer::FollowThrower() {
    Level* level = GetComponentInParent<Level>();
    if (!level || !shootStartPos) return;
    const glm::vec3 origin = level->ThrowOrigin();
    engine::Transform& start = shootStartPos->transform();
    start.SetPosition({origin.x, origin.y, start.Position().z});
}

namespace {

// The point of the aiming plane (z = 0) that lies under `p` on the screen.
glm::vec3 OnAimingPlane(const engine::Camera* camera, const glm::vec3& p) {
    if (!camera) return {p.x, p.y, 0.0f};
    const glm::vec3 eye = camera->transform().Position();
    // A point at the eye's own depth has a ray that never meets the plane, and the division below
    // would be by almost zero.
    if (std::abs(p.z - eye.z) < 1e-6f) return {p.x, p.y, 0.0f};
    // Stretches the ray from the eye until z is 0. For an eye at (0, 0, -10) and p at (1, 0, -5)
    // the factor is 10 / 5 = 2, which gives (2, 0, 0).
    return eye + (p - eye) * (-eye.z / (p.z - eye.z));
}

}  // namespace

glm::vec3 TutorialViewer::LaunchVelocityOfDrag(const glm::vec3& from, const glm::vec3& to) const {
    const engine::Camera* camera = engine::Camera::Main(world());
    glm::vec3 drag = OnAimingPlane(camera, to) - OnAimingPlane(camera, from);
    const float length = glm::length(drag);
    // Shortens the drag but keeps its direction. A zero drag never gets here, so the division is
    // sound.
    if (length > InputHandler::kMaxDragDistance) drag *= InputHandler::kMaxDragDistance / length;
    const GameManager* manager = GameManager::Instance();
    const InputHandler* input = manager ? manager->inputHandler.Get() : nullptr;
    const float multiplier = input ? input->touchMultiplier : InputHandler::kDefaultTouchMultiplier;
    // Negated because the throw goes against the pull: dragging down and left launches up and
    // right.
    return Ammunition::LaunchVelocity(-drag * multiplier, Ammunition::kPower);
}

void TutorialViewer::ChangeShowState() {
    isShown = !isShown;
    for (const engine::Ref<engine::GameObject>& dot : dots) {
        if (dot) dot->SetActive(isShown);
    }
    if (isShown || !shootStartPos) return;
    // Gathered while hidden, so the next showing starts at the launch point instead of flashing
    // the old path.
    for (const engine::Ref<engine::GameObject>& dot : dots) {
        if (dot) dot->transform().SetPosition(shootStartPos->transform().Position());
    }
}

void TutorialViewer::Update() {
    if (!isShown || !hand || !handStartPos || !shootStartPos) return;
    FollowThrower();
    const glm::vec3 start = shootStartPos->transform().Position();
    const glm::vec3 velocity =
        LaunchVelocityOfDrag(handStartPos->transform().Position(), hand->transform().Position());
    const glm::vec3 gravity = world().Service<engine::PhysicsWorld>().Gravity();
    for (size_t i = 0; i < points.size(); ++i) {
        const float t = static_cast<float>(i) * kTimeStep;
        // Constant acceleration from rest of the thrower's hand: dot 0 sits at the start, and dot
        // 10, at t = 0.5, is moved by velocity * 0.5 + gravity * 0.125.
        points[i] = start + velocity * t + gravity * (t * t * 0.5f);
        // The path stays flat at the start's depth, whatever z the velocity or gravity carries.
        points[i].z = start.z;
    }
    // The real path's rule: nothing above the play area, under the interface.
    const Level* level = GetComponentInParent<Level>();
    // Without a level there is no upper limit, and every height passes the test below.
    const float top = level ? level->WorldPlayArea().w : std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < dots.size() && i < points.size(); ++i) {
        if (!dots[i]) continue;
        dots[i]->transform().SetPosition(points[i]);
        // Set both ways each frame, so a dot that left the play area shows again once the path
        // drops back.
        dots[i]->SetActive(points[i].y <= top);
    }
}

}  // namespace game
