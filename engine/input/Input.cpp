/*
 * Buffers pointer and key events as sources queue them, and turns them into per-frame state when
 * the world's Input phase runs. Each queued event is also passed to the listener at once, before
 * it is applied. Pointer events and keys wait in separate queues, so only the listener sees their
 * relative order.
 */
#include "engine/input/Input.h"

#include "engine/core/World.h"

namespace engine {

namespace {
// Indexed by the value of Key, so the order here must match the enum.
constexpr std::string_view kNames[kKeyCount] = {"Escape", "Back",  "Up",    "Down", "Left",
                                                "Right",  "Enter", "Space", "Tab",  "BackTab"};
}  // namespace

std::string_view KeyName(Key key) { return kNames[static_cast<int>(key)]; }

std::optional<Key> KeyNamed(std::string_view name) {
    for (int i = 0; i < kKeyCount; ++i) {
        if (kNames[i] == name) return static_cast<Key>(i);
    }
    return std::nullopt;
}

Input::Input(World& world) : world_(world) {
    // The handler captures this, so the destructor has to remove it by its key.
    phaseKey_ = world_.AddPhaseHandler(FramePhase::Input, [this](float) { BeginFrame(); });
}

Input::~Input() { world_.RemovePhaseHandler(phaseKey_); }

void Input::Queue(Kind kind, std::optional<glm::vec2> screen) {
    queue_.push_back({kind, screen.value_or(glm::vec2(0.0f)), screen.has_value()});
    if (!listener_) return;
    // Indexed by the private Kind, so both enums must keep Down, Move, Up, Cancel in this order.
    constexpr QueuedInput::Kind kKinds[] = {QueuedInput::Kind::Down, QueuedInput::Kind::Move, QueuedInput::Kind::Up,
                                            QueuedInput::Kind::Cancel};
    listener_({kKinds[static_cast<int>(kind)], screen});
}

void Input::QueueDown(glm::vec2 screen) { Queue(Kind::Down, screen); }
void Input::QueueMove(glm::vec2 screen) { Queue(Kind::Move, screen); }
void Input::QueueUp() { Queue(Kind::Up, std::nullopt); }
void Input::QueueUp(glm::vec2 screen) { Queue(Kind::Up, screen); }
void Input::QueueCancel() { Queue(Kind::Cancel, std::nullopt); }
void Input::QueueKey(Key key) {
    keyQueue_.push_back(key);
    if (listener_) listener_({QueuedInput::Kind::Key, std::nullopt, key});
}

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
            // Everything from the release on waits, keeping the order: Down, Up, Down, Up queued
            // together gives a press, then a release with a new press, then the last release, over
            // three frames.
            later.assign(queue_.begin() + static_cast<std::ptrdiff_t>(i), queue_.end());
            break;
        }
        if (e.hasPosition) {
            movedThisFrame_ = movedThisFrame_ || e.position != position_;
            position_ = e.position;
        }
        switch (e.kind) {
            case Kind::Down:
                // A second Down while held is not a new press.
                if (!held_) pressedThisFrame_ = true;
                held_ = true;
                break;
            case Kind::Move: break;
            case Kind::Up:
            case Kind::Cancel:
                // An Up or Cancel with nothing held raises no flag.
                if (held_) {
                    releasedThisFrame_ = true;
                    canceledThisFrame_ = e.kind == Kind::Cancel;
                }
                held_ = false;
                break;
        }
    }
    queue_.swap(later);
    // A new press wins over a release in the same frame; with neither and nothing held, the last
    // phase stays.
    if (pressedThisFrame_) phase_ = TouchPhase::Began;
    else if (releasedThisFrame_) phase_ = canceledThisFrame_ ? TouchPhase::Canceled : TouchPhase::Ended;
    else if (held_) phase_ = movedThisFrame_ ? TouchPhase::Moved : TouchPhase::Stationary;
}

}  // namespace engine
