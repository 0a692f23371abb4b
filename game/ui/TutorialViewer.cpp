#include "game/ui/TutorialViewer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeDefinition.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace game {

ENGINE_DEFINE_TYPE(TutorialViewer)

void TutorialViewer::DeclareFields(engine::FieldList<TutorialViewer>& f) {
    f("dotPrefab", &TutorialViewer::dotPrefab)("dotsCount", &TutorialViewer::dotsCount)(
        "hand", &TutorialViewer::hand)("handStartPos", &TutorialViewer::handStartPos)(
        "shootStartPos", &TutorialViewer::shootStartPos);
}

void TutorialViewer::Start() {
    dots.clear();
    points.assign(static_cast<size_t>(std::max(dotsCount, 0)), glm::vec3(0.0f));
    if (!dotPrefab || !hand || !handStartPos || !shootStartPos) {
        engine::Log::Error(
            "TutorialViewer on \"{}\": dotPrefab, hand, handStartPos and shootStartPos must all be set",
            gameObject().Name());
        points.clear();
        return;
    }
    dots.reserve(points.size());
    for (int k = 0; k < dotsCount; ++k) {
        engine::GameObject& dot = world().Instantiate(*dotPrefab, &transform());
        dot.transform().SetPosition(handStartPos->transform().Position());
        const float scale =
            1.0f + (kLastDotScale - 1.0f) * static_cast<float>(k) / static_cast<float>(dotsCount);
        dot.transform().SetLocalScale(glm::vec3(scale));
        dot.SetActive(false);
        dots.emplace_back(&dot);
    }
}

void TutorialViewer::ChangeShowState() {
    isShown = !isShown;
    for (const engine::Ref<engine::GameObject>& dot : dots) {
        if (dot) dot->SetActive(isShown);
    }
    if (isShown || !shootStartPos) return;
    for (const engine::Ref<engine::GameObject>& dot : dots) {
        if (dot) dot->transform().SetPosition(shootStartPos->transform().Position());
    }
}

void TutorialViewer::Update() {
    if (!isShown || !hand || !handStartPos || !shootStartPos) return;
    const glm::vec3 start = shootStartPos->transform().Position();
    const glm::vec3 drag = hand->transform().Position() - handStartPos->transform().Position();
    const glm::vec3 aim = start - drag * kAimScale;
    const glm::vec3 velocity = (aim - start) * kVelocityScale;
    const glm::vec3 gravity = world().Service<engine::PhysicsWorld>().Gravity();
    for (size_t i = 0; i < points.size(); ++i) {
        const float t = static_cast<float>(i) * kTimeStep;
        points[i] = start + velocity * t + gravity * (t * t * 0.5f);
        points[i].z = start.z;
    }
    for (size_t i = 0; i < dots.size() && i < points.size(); ++i) {
        if (dots[i]) dots[i]->transform().SetPosition(points[i]);
    }
}

}  // namespace game
