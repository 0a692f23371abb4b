#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Material;
}  // namespace engine

namespace game {

// The predicted flight path of the next projectile: a row of dots, 0.05 s of flight apart, shrinking
// along the path and drawn in the plane z = -1, in front of the aiming plane and of the projectiles.
// The dots are made once before the first frame and only moved afterwards, so aiming allocates nothing.
// They are drawn over the scene (their material's overlay), so a path into the floor is seen, and the dots
// above the live level's play area, under the interface, are left out.
class TrajectoryRenderer : public engine::Component {
    ENGINE_TYPE(TrajectoryRenderer, engine::Component)

public:
    static constexpr float kTimeStep = 0.05f;
    static constexpr float kDotsZ = -1.0f;
    static constexpr float kLastDotScale = 0.7f;

    engine::Ref<engine::GameObject> dotPrefab;
    // Shared by every dot, so one colour change repaints the whole path.
    engine::Ref<engine::Material> dotMaterial;
    int dotsCount = 0;

    void Enable(bool enabled);
    bool IsShown() const { return isShown; }
    // Places the dots for a launch from `origin` with launch velocity `force`; nothing while hidden.
    void ShowTrajectory(const glm::vec3& origin, const glm::vec3& force);
    void SetColor(const engine::Color& color);

    const std::vector<engine::Ref<engine::GameObject>>& Dots() const { return dots; }

    void Start() override;

    static void DeclareFields(engine::FieldList<TrajectoryRenderer>& f);

private:
    float PlayAreaTop() const;

    std::vector<engine::Ref<engine::GameObject>> dots;
    bool isShown = false;
};

}  // namespace game
