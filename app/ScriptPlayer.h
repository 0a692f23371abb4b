#pragma once

#include <cstddef>
#include <optional>

#include <glm/vec2.hpp>

#include "app/AdAnswerQueue.h"
#include "app/AutomationHooks.h"
#include "app/Script.h"

namespace engine {
class Input;
}

namespace ropeshot {

// Feeds a script into engine::Input frame by frame. A drag presses at its start point, moves along the
// straight line to its end point in every frame of its hold time, reaches the end point in the last of
// them and releases there in the frame after, so the game sees the finished aim while the pointer is still
// down. A tap presses and releases at the element's centre (Input spreads the two over two frames).
class ScriptPlayer {
public:
    ScriptPlayer(Script script, engine::Input& input, const AutomationHooks& hooks, AdAnswerQueue& ads);

    // Queues what the script does in the frame that runs at `frameTime` (seconds of the run's clock); call
    // once per frame, before the frame's input phase.
    void Advance(double frameTime);

    // Whether "screen" events resize the screen (headless) or are left to the window (true by default).
    void SetResizesScreen(bool resizes) { resizes_ = resizes; }

    // Every event has been played and the pointer let go.
    bool Finished() const { return next_ >= script_.Events().size() && !drag_; }
    // Events that could not be played (a tap on a missing element, a drag point out of view); each was
    // logged as an error.
    size_t Failures() const { return failures_; }

private:
    struct ActiveDrag {
        size_t index;
        bool atEnd = false;
    };

    void Start(const ScriptEvent& e);
    void ContinueDrag(double frameTime);
    std::optional<glm::vec2> Project(glm::vec2 world);
    void Fail(std::string message);

    Script script_;
    engine::Input& input_;
    const AutomationHooks& hooks_;
    AdAnswerQueue& ads_;
    size_t next_ = 0;
    std::optional<ActiveDrag> drag_;
    // Frames in which no new pointer event may start, so a release and the next press never share a frame.
    int pointerBusyFrames_ = 0;
    size_t failures_ = 0;
    bool resizes_ = true;
};

}  // namespace ropeshot
