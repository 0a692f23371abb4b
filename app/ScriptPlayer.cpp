/*
 * Plays a script's timed events into the input queue and the ad queue, one Advance per frame.
 * Advance first moves a running drag along, then hands the events that have come due to Start, in
 * script order. drag_ and pointerBusyFrames_ together hold back pointer events until a running
 * drag or tap has let go. An event that cannot be played is logged and counted by Fail, and the
 * script carries on.
 */
#include "app/ScriptPlayer.h"

#include <algorithm>

#include <glm/common.hpp>

#include "app/ScreenMapping.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace ropeshot {
namespace {
// Event times are written in decimal seconds; a frame clock summed from float deltas lands a hair short.
constexpr double kTimeSlack = 1e-4;
}  // namespace

ScriptPlayer::ScriptPlayer(Script script, engine::Input& input, const AutomationHooks& hooks, AdAnswerQueue& ads)
    : script_(std::move(script)), input_(input), hooks_(hooks), ads_(ads) {}

void ScriptPlayer::Advance(double frameTime) {
    // Counted down before events are looked at: a tap's 2 blocks the next frame and frees the one
    // after.
    if (pointerBusyFrames_ > 0) --pointerBusyFrames_;
    if (drag_) ContinueDrag(frameTime);
    const auto& events = script_.Events();
    while (next_ < events.size() && events[next_].t <= frameTime + kTimeSlack) {
        const ScriptEvent& e = events[next_];
        // Breaking rather than skipping keeps script order: a key or ad event behind a blocked
        // press waits too, and plays late once the pointer is free.
        if (e.IsPointer() && (drag_ || pointerBusyFrames_ > 0)) break;
        ++next_;
        Start(e);
    }
}

void ScriptPlayer::Start(const ScriptEvent& e) {
    const glm::vec2 screen = input_.ScreenSize();
    switch (e.kind) {
        case ScriptEvent::Kind::Down: input_.QueueDown(CanvasToScreen(e.canvas, screen)); break;
        case ScriptEvent::Kind::Move: input_.QueueMove(CanvasToScreen(e.canvas, screen)); break;
        case ScriptEvent::Kind::Up:
            if (e.released) input_.QueueUp(CanvasToScreen(e.canvas, screen));
            else input_.QueueUp();
            break;
        case ScriptEvent::Kind::Cancel: input_.QueueCancel(); break;
        case ScriptEvent::Kind::Screen:
            // A window keeps its own size; headless, the run takes the one the recording was made on.
            if (resizes_) input_.SetScreenSize(e.screen);
            break;
        case ScriptEvent::Kind::Drag:
            // A start point out of view uses the event up without a press, so no drag begins.
            if (auto from = Project(e.from)) {
                input_.QueueDown(*from);
                drag_ = ActiveDrag{next_ - 1};
            }
            break;
        case ScriptEvent::Kind::Tap: {
            std::optional<glm::vec2> centre;
            if (hooks_.locateElement) centre = hooks_.locateElement(e.element);
            if (!centre) {
                Fail("tap: no interface element named " + e.element);
                break;
            }
            input_.QueueDown(*centre);
            input_.QueueUp(*centre);
            // Input holds the release back one frame; the next press waits for the frame after.
            pointerBusyFrames_ = 2;
            break;
        }
        case ScriptEvent::Kind::Key: input_.QueueKey(e.key); break;
        case ScriptEvent::Kind::Ad:
            ads_.Push(e.ad);
            engine::Log::Info("script: the next ad request is answered \"{}\"", AdAnswerName(e.ad));
            break;
    }
}

void ScriptPlayer::ContinueDrag(double frameTime) {
    const ScriptEvent& e = script_.Events()[drag_->index];
    if (drag_->atEnd) {
        if (auto to = Project(e.to)) input_.QueueUp(*to);
        else input_.QueueUp();
        drag_.reset();
        pointerBusyFrames_ = 1;
        return;
    }
    double f = 1.0;
    // Progress counts from the scripted time, not from the press, so a drag held back starts
    // partway along. With t = 1 and hold = 0.5, frame time 1.25 gives f = 0.5. A hold of zero
    // takes the first branch, so nothing divides by zero.
    if (frameTime - e.t + kTimeSlack >= e.hold) drag_->atEnd = true;
    else f = (frameTime - e.t) / e.hold;
    const glm::vec2 world = glm::mix(e.from, e.to, static_cast<float>(f));
    if (auto point = Project(world)) {
        input_.QueueMove(*point);
    } else {
        // Project has already counted the failure; the release ends the press so that later
        // pointer events can start.
        input_.QueueUp();
        drag_.reset();
        pointerBusyFrames_ = 1;
    }
}

std::optional<glm::vec2> ScriptPlayer::Project(glm::vec2 world) {
    const glm::vec3 point(world, 0.0f);
    if (!hooks_.worldToScreen) return DefaultWorldToScreen(point, input_.ScreenSize());
    auto screen = hooks_.worldToScreen(point);
    if (!screen) Fail(fmt::format("drag: the world point ({}, {}) is not in view of the camera", world.x, world.y));
    return screen;
}

void ScriptPlayer::Fail(std::string message) {
    engine::Log::Error("{}", message);
    ++failures_;
}

}  // namespace ropeshot
