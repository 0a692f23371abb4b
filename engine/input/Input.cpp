#include "engine/input/Input.h"

#include "engine/core/World.h"

namespace engine {

std::optional<Key> KeyNamed(std::string_view name) {
    static constexpr std::string_view kNames[kKeyCount] = {"Escape", "Back",  "Up",    "Down", "Left",
                                                           "Right",  "Enter", "Space", "Tab",  "BackTab"};
    for (int i = 0; i < kKeyCount; ++i) {
        if (kNames[i] == name) return static_cast<Key>(i);
    }
    return std::nullopt;
}

Input::Input(World& world) : world_(world) {
    phaseKey_ = world_.AddPhaseHandler(FramePhase::Input, [this](float) { BeginFrame(); });
}

Input::~Input() { world_.RemovePhaseHandler(phaseKey_); }

void Input::QueueDown(glm::vec2 screen) { queue_.push_back({Kind::Down, screen, true}); }
void Input::QueueMove(glm::vec2 screen) { queue_.push_back({Kind::Move, screen, true}); }
void Input::QueueUp() { queue_.push_back({Kind::Up, {}, false}); }
void Input::QueueUp(glm::vec2 screen) { queue_.push_back({Kind::Up, screen, true}); }
void Input::QueueCancel() { queue_.push_back({Kind::Cancel, {}, false}); }
void Input::QueueKey(Key key) { keyQueue_.push_back(key); }

void Input::BeginFrame() {
    pressedThisFrame_ = false;
    releasedThisFrame_ = false;
    movedThisFrame_ = false;
    canceledThisFrame_ = false;
    keysDown_.reset();
    for (Key key : keyQueue_) keysDown_.set(static_cast<size_t>(key));
    keyQueue_.clear();
    // A press and a release inside one frame are both seen: the release is held back to the next frame, so
    // a quick tap still gives a frame with the button down.
    std::vector<Queued> later;
    for (size_t i = 0; i < queue_.size(); ++i) {
        const Queued& e = queue_[i];
        if ((e.kind == Kind::Up || e.kind == Kind::Cancel) && pressedThisFrame_) {
            later.assign(queue_.begin() + static_cast<std::ptrdiff_t>(i), queue_.end());
            break;
        }
        if (e.hasPosition) {
            movedThisFrame_ = movedThisFrame_ || e.position != position_;
            position_ = e.position;
        }
        switch (e.kind) {
            case Kind::Down:
                if (!held_) pressedThisFrame_ = true;
                held_ = true;
                break;
            case Kind::Move: break;
            case Kind::Up:
            case Kind::Cancel:
                if (held_) {
                    releasedThisFrame_ = true;
                    canceledThisFrame_ = e.kind == Kind::Cancel;
                }
                held_ = false;
                break;
        }
    }
    queue_.swap(later);
    if (pressedThisFrame_) phase_ = TouchPhase::Began;
    else if (releasedThisFrame_) phase_ = canceledThisFrame_ ? TouchPhase::Canceled : TouchPhase::Ended;
    else if (held_) phase_ = movedThisFrame_ ? TouchPhase::Moved : TouchPhase::Stationary;
}

}  // namespace engine
