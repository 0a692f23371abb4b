#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

// The tutorial's row of dots: the flight path that the animated hand's drag would give, the same arc the
// real trajectory preview draws. The hand's animation toggles the dots at the start and the end of each
// simulated drag, so they show only while the hand drags.
//
// The shot starts where the level's thrower lets go (shootStartPos follows it; its depth stays), and the
// hand's movement, seen on the aiming plane through the camera, is taken as a real drag: clamped to the
// longest drag and launched the way InputHandler and Ammunition launch a throw, so a player copying the
// hand throws along the dots. The dots take the colour theme's trajectory colour.
class TutorialViewer : public engine::Component {
    ENGINE_TYPE(TutorialViewer, engine::Component)

public:
    static constexpr float kTimeStep = 0.05f;
    static constexpr float kLastDotScale = 0.7f;

    engine::Ref<engine::GameObject> dotPrefab;
    int dotsCount = 0;
    engine::Ref<engine::GameObject> hand;
    engine::Ref<engine::GameObject> handStartPos;
    engine::Ref<engine::GameObject> shootStartPos;

    // Shows the dots when hidden, hides them (gathered at the shot's start) when shown.
    void ChangeShowState();

    bool IsShown() const { return isShown; }
    const std::vector<engine::Ref<engine::GameObject>>& Dots() const { return dots; }
    const std::vector<glm::vec3>& Points() const { return points; }

    // The launch velocity of a real drag from `from` to `to` (world points, seen through the main camera).
    glm::vec3 LaunchVelocityOfDrag(const glm::vec3& from, const glm::vec3& to) const;

    // Makes the dots, hidden, at the hand's start, in the theme's trajectory colour.
    void Start() override;
    // Lays the dots along the path while they are shown.
    void Update() override;

    static void DeclareFields(engine::FieldList<TutorialViewer>& f);

private:
    void FollowThrower();

    std::vector<engine::Ref<engine::GameObject>> dots;
    std::vector<glm::vec3> points;
    bool isShown = false;
};

}  // namespace game
