#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/render/Ray.h"

namespace engine {
class Camera;
}

namespace game {

class Player;
class TrajectoryRenderer;

// Turns the player's drag into an aim and a release into a shot, slingshot fashion: the projectile flies
// opposite to the drag, faster the longer it is. The first real drag on the main screen starts the game.
class InputHandler : public engine::Component {
    ENGINE_TYPE(InputHandler, engine::Component)

public:
    // A drag shorter than this is a tap: it neither aims nor starts the game.
    static constexpr float kStartDistance = 0.1f;
    static constexpr float kMaxDragDistance = 3.0f;
    // Aims released this soon are flicks and fire nothing.
    static constexpr float kMinAimSeconds = 0.25f;
    // The chest looks at the launch velocity scaled up into a far world point.
    static constexpr float kLookDistance = 5.0f;

    engine::Ref<engine::Camera> camera;
    engine::Ref<game::TrajectoryRenderer> trajectoryRenderer;
    // Scale from drag length (world units) to launch direction.
    static constexpr float kDefaultTouchMultiplier = 2.0f;
    float touchMultiplier = kDefaultTouchMultiplier;

    // Raised when a drag begins while the game is on the main screen.
    engine::Event<> OnPlayerReady;
    // A release that came too soon after the aim began: no throw (the screen says why).
    engine::Event<> OnQuickRelease;

    bool TouchStarted() const { return touchStarted; }
    bool TrajectoryAllowed() const { return trajectoryAllowed; }
    const glm::vec3& StartPos() const { return startPos; }
    const glm::vec3& EndPos() const { return endPos; }
    const glm::vec3& ShootDirection() const { return shootDirection; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void DeclareFields(engine::FieldList<InputHandler>& f);

private:
    // The aiming plane z = 0, facing the camera.
    struct Plane {
        glm::vec3 normal{0.0f, 0.0f, -1.0f};
        float distance = 0.0f;
        // Distance along the ray to the plane; 0 for a ray parallel to it, negative behind the ray's origin.
        float Raycast(const engine::Ray& r) const;
    };

    glm::vec3 GetPoint();
    bool IsPointerOverUI() const;
    bool InputIsLive() const;
    void WithdrawAim();
    void Hold(game::Player& player);
    void Release(game::Player& player);
    void GameManager_OnStateChanged();
    void ColorTrajectory();
    static game::Player* CurrentPlayer();

    Plane plane;
    engine::Ray ray;
    glm::vec3 startPos{0.0f};
    glm::vec3 endPos{0.0f};
    glm::vec3 shootDirection{0.0f};
    bool touchStarted = false;
    bool trajectoryAllowed = false;
    double aimStartTime = 0.0;
    bool subscribed = false;
};

}  // namespace game
