/*
 * Follows one pointer from press to release and drives the player's aim, the trajectory preview
 * and the shot. A press records a start point on the aiming plane; each held frame measures the
 * drag from there and, once it is long enough, updates direction and preview; the release fires or
 * cancels. touchStarted marks a press being followed and trajectoryAllowed an aim that has really
 * begun, and Update relies on both to route each frame. Pausing or leaving a playable state
 * withdraws a visible aim.
 */
#include "game/gameplay/InputHandler.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeDefinition.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "game/base/GamePause.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/gameplay/Ammunition.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/TrajectoryRenderer.h"
#include "game/props/ColorManager.h"

namespace game {

ENGINE_DEFINE_TYPE(InputHandler)

void InputHandler::DeclareFields(engine::FieldList<InputHandler>& f) {
    f("camera", &InputHandler::camera)("trajectoryRenderer", &InputHandler::trajectoryRenderer)(
        "touchMultiplier", &InputHandler::touchMultiplier);
}

// Solves dot(p, normal) + distance = 0 along the ray. From z = -10 looking straight along +z,
// along is -1 and fromOrigin is -10, giving 10 units to the plane.
float InputHandler::Plane::Raycast(const engine::Ray& r) const {
    const float along = glm::dot(r.direction, normal);
    const float fromOrigin = -glm::dot(r.origin, normal) - distance;
    // Avoids dividing by almost zero; GetPoint then yields the ray's own origin.
    if (std::abs(along) < 1e-6f) return 0.0f;
    return fromOrigin / along;
}

void InputHandler::Start() {
    plane = Plane{};
    if (GameManager* manager = GameManager::Instance()) {
        manager->OnStateChanged.Add(this, &InputHandler::GameManager_OnStateChanged);
        subscribed = true;
    }
    ColorTrajectory();
}

void InputHandler::OnDestroy() {
    if (!subscribed) return;
    if (GameManager* manager = GameManager::Instance()) {
        manager->OnStateChanged.Remove(this, &InputHandler::GameManager_OnStateChanged);
    }
}

void InputHandler::GameManager_OnStateChanged() {
    // Colours are read again on each return to the main screen, so a changed colour set shows
    // before the next aim.
    if (GameManager::Instance()->CurrentGameState() == GameState::Main) ColorTrajectory();
}

void InputHandler::ColorTrajectory() {
    TrajectoryRenderer* trajectory = trajectoryRenderer.Get();
    ColorManager* colors = ColorManager::Instance();
    if (trajectory && colors) trajectory->SetColor(colors->ColorSet().TrajectoryColor);
}

Player* InputHandler::CurrentPlayer() {
    LevelManager* levels = LevelManager::Instance();
    Level* level = levels ? levels->CurrentLevelContainer() : nullptr;
    return level ? level->Player() : nullptr;
}

// Projects the pointer onto the aiming plane, so drags are measured in world units rather than
// pixels. The assigned camera wins over the main one; with neither, the result is the world
// origin.
glm::vec3 InputHandler::GetPoint() {
    const glm::vec2 pointer = world().Service<engine::Input>().MousePosition();
    engine::Camera* view = camera.Get();
    if (!view) view = engine::Camera::Main(world());
    if (!view) return glm::vec3(0.0f);
    ray = view->ScreenPointToRay(pointer);
    return ray.GetPoint(plane.Raycast(ray));
}

bool InputHandler::IsPointerOverUI() const {
    const engine::EventSystem* events = world().FindService<engine::EventSystem>();
    if (!events) return false;
    if (events->IsPointerOverUI()) return true;
    const engine::Input& input = world().Service<engine::Input>();
    // A touch in its first frame is also tested by its position, in case the check above does not
    // cover it yet.
    return input.TouchCount() > 0 && input.PrimaryTouchPhase() == engine::TouchPhase::Began &&
           events->IsOverUI(input.MousePosition());
}

bool InputHandler::InputIsLive() const {
    const GameManager* manager = GameManager::Instance();
    if (!manager) return false;
    if (GamePause::Of(world()).Paused()) return false;
    const GameState state = manager->CurrentGameState();
    // Main counts as live because the first drag there is what starts the game.
    return state == GameState::Main || (state == GameState::Game && !manager->AwaitingTransition());
}

void InputHandler::WithdrawAim() {
    TrajectoryRenderer* trajectory = trajectoryRenderer.Get();
    if (!trajectory || !trajectory->IsShown()) return;
    // With both flags cleared, a finger still held down cannot resume the aim and lifting it fires
    // nothing; a new press is needed.
    touchStarted = false;
    trajectory->Enable(false);
    trajectoryAllowed = false;
    startPos = glm::vec3(0.0f);
    endPos = glm::vec3(0.0f);
}

void InputHandler::Update() {
    // Paused first: the pause menu covers the screen, and an aim held when it opened is let go.
    if (!GamePause::Of(world()).Paused() && IsPointerOverUI()) return;
    if (!InputIsLive()) {
        WithdrawAim();
        return;
    }
    const engine::Input& input = world().Service<engine::Input>();
    if (input.GetMouseButtonDown(0)) {
        startPos = GetPoint();
        touchStarted = true;
        return;
    }
    Player* player = CurrentPlayer();
    if (input.GetMouseButton(0) && touchStarted) {
        if (player) Hold(*player);
        else engine::Log::Warning("InputHandler: the live level has no Player to aim");
        return;
    }
    // A tap that never reached kStartDistance leaves trajectoryAllowed false, so its release is
    // ignored.
    if (input.GetMouseButtonUp(0) && trajectoryAllowed) {
        if (player) Release(*player);
    }
}

void InputHandler::Hold(Player& player) {
    endPos = GetPoint();
    const float distance = glm::distance(startPos, endPos);
    // The threshold only begins an aim. Once begun, dragging back to within 0.1 of the start keeps
    // aiming with a weak throw.
    if (distance >= kStartDistance) {
        // Raised on each held frame past the threshold for as long as the state remains Main.
        if (GameManager::Instance()->CurrentGameState() == GameState::Main) OnPlayerReady.Invoke();
        if (TrajectoryRenderer* trajectory = trajectoryRenderer.Get()) trajectory->Enable(true);
        if (!trajectoryAllowed) {
            player.EnableAiming(true);
            trajectoryAllowed = true;
            // Timed from the moment the aim begins, not from the press, so holding still first
            // does not count towards kMinAimSeconds.
            aimStartTime = world().GetTime().TimeSeconds();
        }
    }
    // Shortens the drag but keeps its direction. A drag of (4, 3) has length 5 and becomes (2.4,
    // 1.8); with the default multiplier the shoot direction is then (-4.8, -3.6), whose length of
    // 6 is the maximum.
    if (distance >= kMaxDragDistance) endPos = startPos + (endPos - startPos) / distance * kMaxDragDistance;
    if (!trajectoryAllowed) return;

    shootDirection = -(endPos - startPos) * touchMultiplier;
    Ammunition* ammunition = player.Ammunition();
    // A player without ammunition still gets a preview, from the default power and the player's
    // own position.
    const float power = ammunition ? ammunition->Power() : Ammunition::kPower;
    const glm::vec3 launchVelocity = Ammunition::LaunchVelocity(shootDirection, power);
    player.SetDirection(launchVelocity * kLookDistance);
    if (TrajectoryRenderer* trajectory = trajectoryRenderer.Get()) {
        const engine::Transform* origin = ammunition ? ammunition->ShootPos() : nullptr;
        trajectory->ShowTrajectory(origin ? origin->Position() : player.transform().Position(), launchVelocity);
    }
}

void InputHandler::Release(Player& player) {
    touchStarted = false;
    if (TrajectoryRenderer* trajectory = trajectoryRenderer.Get()) trajectory->Enable(false);
    trajectoryAllowed = false;
    const double aimed = world().GetTime().TimeSeconds() - aimStartTime;
    // An aim of 0.4 s shoots; one of 0.2 s, or of exactly 0.25 s, only lowers the arm and reports
    // a quick release.
    if (aimed > static_cast<double>(kMinAimSeconds) + engine::Time::kDeadlineSlack) {
        // Uses the direction from the last held frame; the pointer is not sampled again on
        // release.
        player.Shoot(shootDirection);
    } else {
        player.EnableAiming(false);
        OnQuickRelease.Invoke();
    }
}

}  // namespace game
