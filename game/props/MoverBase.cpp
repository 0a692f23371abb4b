/*
 * Awake builds the two waits; Start fixes both ends and launches the first wait. Each routine only
 * raises `moving` once its wait is over, which lets Update advance progress and place the object.
 * On reaching an end, Update lowers `moving`, flips the direction and starts the next wait.
 */
#include "game/props/MoverBase.h"

#include <glm/common.hpp>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeDefinition.h"
#include "engine/core/World.h"
#include "game/props/KinematicMotion.h"

namespace game {

ENGINE_DEFINE_TYPE(MoverBase)

void MoverBase::DeclareFields(engine::FieldList<MoverBase>& f) {
    f("offset", &MoverBase::offset)("executionTime", &MoverBase::executionTime)(
        "startDuration", &MoverBase::startDuration)("duration", &MoverBase::duration);
}

void MoverBase::CheckFields(std::vector<std::string>& problems) const {
    // Written so that NaN fails too.
    if (!(executionTime > 0.0f)) problems.push_back(fmt::format("executionTime must be above 0, found {}", executionTime));
}

void MoverBase::Awake() {
    startDurationWFS = engine::Wait{startDuration};
    durationWFS = engine::Wait{duration};
    MoveAsKinematicBody(gameObject());
}

void MoverBase::Start() {
    origPos = transform().Position();
    // Along (1, 0, 0), a start at x = 2 with an offset of -3 puts the far end at x = -1.
    endPos = origPos + AxisDirection() * offset;
    usable = executionTime > 0.0f;
    if (!usable) {
        engine::Log::Error("{} on \"{}\": executionTime must be above 0, found {}; it stays where it is",
                           Type().Name(), gameObject().Name(), executionTime);
        return;
    }
    // Both ends must be set by now, since an override may call PositionAt.
    BeforeFirstWait();
    StartRoutine(StartMoving());
}

glm::vec3 MoverBase::PositionAt(float at) const { return glm::mix(origPos, endPos, at); }

engine::Routine MoverBase::StartMoving() {
    co_await startDurationWFS;
    moving = true;
}

engine::Routine MoverBase::Interval() {
    co_await durationWFS;
    moving = true;
}

void MoverBase::Update() {
    if (!usable || !moving) return;
    // A frame of 0.02 s with an executionTime of 2 gives a step of 0.01, so a full trip takes
    // about 100 frames.
    const float step = world().GetTime().DeltaTime() / executionTime;
    bool arrived = false;
    if (moveForward) {
        progress += step;
        if (progress >= 1.0f) {
            // Clamping drops the overshoot, so the object rests exactly on the end whatever the
            // frame length.
            progress = 1.0f;
            arrived = true;
        }
    } else {
        progress -= step;
        if (progress <= 0.0f) {
            progress = 0.0f;
            arrived = true;
        }
    }
    transform().SetPosition(PositionAt(progress));
    if (!arrived) return;
    moving = false;
    moveForward = !moveForward;
    StartRoutine(Interval());
}

}  // namespace game
