#pragma once

#include <bitset>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

class World;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// The keys the interface answers to. Back is a phone's back key; BackTab is Shift+Tab.
enum class Key { Escape, Back, Up, Down, Left, Right, Enter, Space, Tab, BackTab };
inline constexpr int kKeyCount = 10;
// "Escape", "Back", "Up", ... as scripts name them; empty for a name that is none.
std::optional<Key> KeyNamed(std::string_view name);
std::string_view KeyName(Key key);

// One event as a source queued it: what a recording of the run keeps.
struct QueuedInput {
    enum class Kind { Down, Move, Up, Cancel, Key };
    Kind kind = Kind::Move;
    // Screen pixels; an Up without one releases where the pointer is.
    std::optional<glm::vec2> position;
    Key key = Key::Escape;
};

// One pointer model fed by the mouse, by touches and by the automation script. Positions are screen
// pixels with the origin at the bottom left (y up), in the size ScreenSize() reports. Sources queue
// events at any time; the Input phase of the frame applies them, so "this frame" flags hold for exactly
// one frame.
class Input {
public:
    explicit Input(World& world);
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // What game code reads.
    bool GetMouseButtonDown(int button = 0) const { return button == 0 && pressedThisFrame_; }
    bool GetMouseButton(int button = 0) const { return button == 0 && held_; }
    bool GetMouseButtonUp(int button = 0) const { return button == 0 && releasedThisFrame_; }
    glm::vec2 MousePosition() const { return position_; }
    int TouchCount() const { return held_ || releasedThisFrame_ ? 1 : 0; }
    TouchPhase PrimaryTouchPhase() const { return phase_; }
    // The position changed during this frame's events (pressed or not: a mouse hovers).
    bool MovedThisFrame() const { return movedThisFrame_; }
    // The press ended this frame by a cancel, not a release: GetMouseButtonUp holds too, the phase is
    // Canceled, and interface elements get the up but no click.
    bool CanceledThisFrame() const { return canceledThisFrame_; }

    // Pressed this frame (a held key repeats as the system repeats it).
    bool GetKeyDown(Key key) const { return keysDown_.test(static_cast<size_t>(key)); }

    glm::vec2 ScreenSize() const { return screenSize_; }
    void SetScreenSize(glm::vec2 size) { screenSize_ = size; }

    // What sources call.
    void QueueDown(glm::vec2 screen);
    void QueueMove(glm::vec2 screen);
    void QueueUp();
    void QueueUp(glm::vec2 screen);
    // The system took the touch away (focus lost, gesture stolen): ends a press without a click.
    void QueueCancel();
    void QueueKey(Key key);
    // Hears every event as it is queued, whichever source queues it (a recording of the run); one listener.
    void SetQueueListener(std::function<void(const QueuedInput&)> listener) { listener_ = std::move(listener); }

    // Applies queued events; the Input phase calls it once per frame.
    void BeginFrame();

private:
    enum class Kind { Down, Move, Up, Cancel };
    struct Queued {
        Kind kind;
        glm::vec2 position;
        bool hasPosition;
    };
    void Queue(Kind kind, std::optional<glm::vec2> screen);

    World& world_;
    int phaseKey_ = 0;
    std::function<void(const QueuedInput&)> listener_;
    std::vector<Queued> queue_;
    std::vector<Key> keyQueue_;
    std::bitset<kKeyCount> keysDown_;
    glm::vec2 position_{0.0f};
    glm::vec2 screenSize_{1080.0f, 1920.0f};
    bool held_ = false;
    bool pressedThisFrame_ = false;
    bool releasedThisFrame_ = false;
    bool movedThisFrame_ = false;
    bool canceledThisFrame_ = false;
    TouchPhase phase_ = TouchPhase::Ended;
};

}  // namespace engine
