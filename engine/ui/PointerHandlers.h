#pragma once

#include <glm/vec2.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

// What a pointer event carries. Positions are screen pixels, origin bottom left (as Input).
struct PointerEventData {
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f};  // where the current (or last) press began
    Ref<GameObject> hitObject;      // the topmost element under the pointer now, if any
    Ref<GameObject> pressObject;    // the object that received the press, if any
    int button = 0;
};

// Interfaces a component adds beside Component to receive pointer events from the EventSystem, e.g.
// `class Button : public CanvasGroupBased, public engine::PointerClickHandler`.
//
// Delivery: the hit is the topmost element under the pointer whose Graphic catches rays (EventSystem.h
// gives the order). Its event target is the nearest object, from the hit element up through its parents,
// that has a component implementing any of the press interfaces (down, up, click); every component of that
// object implementing the interface of the event receives it, in component order.
//  - Down: on a press, to the target under the pointer. That object becomes the press object.
//  - Up: on the release, to the press object, wherever the pointer is then.
//  - Click: on the release, to the press object when the target under the pointer is still that object.
//  - Move: when the pointer moves (other than onto a press), to the nearest object up from the hit that
//    implements Move.
// Nothing is delivered under a CanvasGroup that is not interactable, or to an inactive object or a
// disabled component.
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

class PointerMoveHandler {
public:
    virtual ~PointerMoveHandler() = default;
    virtual void OnPointerMove(const PointerEventData& data) = 0;
};

}  // namespace engine
