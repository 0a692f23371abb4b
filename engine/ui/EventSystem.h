#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class World;
class Input;

// Delivers the pointer of Input to interface elements (world service: world.Service<EventSystem>(); the
// first enabled Canvas creates it). Runs in FramePhase::Input, right after Input has applied its queue, so
// handlers run before the frame's fixed steps and Update. Hit rules are UiSystem::Raycast's; delivery
// rules are in PointerHandlers.h.
class EventSystem {
public:
    explicit EventSystem(World& world);
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // Whether the pointer was over an element that catches it (any element whose groups block rays,
    // interactable or not) when this frame's pointer input was processed, before any handler ran: the
    // aiming asks this in Update so that a press on a button never starts an aim, even when the button's
    // handler hides it at once.
    bool IsPointerOverUI() const { return overUI_; }
    // The element hit then, if any.
    GameObject* PointerOverObject() const { return overObject_.Get(); }
    // The same question for any screen point, now.
    bool IsOverUI(glm::vec2 screenPoint) const;

    // Scene objects take presses where no interface element catches the pointer, through hit tests that
    // components add (PhysicsRaycaster on a camera): the object a test returns is the hit, and its target is
    // found and served by the delivery rules of PointerHandlers.h (down, up, click; moves stay with the
    // interface). The tests run only in frames of a press or a release, in the order they were added, the
    // first object found counting. A scene hit never counts as being over the interface.
    using SceneHitTest = std::function<GameObject*(glm::vec2 screenPoint)>;
    int AddSceneHitTest(SceneHitTest test);
    void RemoveSceneHitTest(int key);

    // The frame's dispatch; the Input phase calls it.
    void Process();

private:
    GameObject* SceneHit(glm::vec2 screenPoint) const;

    World& world_;
    Input& input_;
    int phaseKey_ = 0;
    bool overUI_ = false;
    Ref<GameObject> overObject_;
    Ref<GameObject> pressObject_;
    glm::vec2 pressPosition_{0.0f};
    std::vector<std::pair<int, SceneHitTest>> sceneHitTests_;
    int nextSceneHitTest_ = 1;
};

}  // namespace engine
