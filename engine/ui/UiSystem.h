#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawItem.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;
class World;

// One element of a canvas as a walk of the interface tree sees it: its placement, and what the canvas
// groups above it (and on it) add up to.
struct UiElement {
    GameObject* object = nullptr;
    const RectTransform* rectTransform = nullptr;  // null for an object that only passes its parent's rect on
    const Canvas* canvas = nullptr;
    RectTransform::Placement placement;  // canvas units
    float scale = 1.0f;                  // the canvas's screen pixels per canvas unit
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    bool interactable = true;
};

// What the pointer hits at a screen point.
struct UiHit {
    Graphic* graphic = nullptr;
    GameObject* object = nullptr;
    bool interactable = true;
};

// The interface canvases of one world (world service: world.Service<UiSystem>()). Canvases register
// themselves while enabled. Everything is computed from the current component values when asked, so it
// is always up to date: layout is cheap (a canvas of a hundred elements takes microseconds).
class UiSystem {
public:
    // Made by World::Service as T(World&); the canvases register themselves, so the world is not kept.
    explicit UiSystem(World& world);
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    // Root canvases in draw order (sorting order, ties in the order they were enabled).
    std::vector<Canvas*> Canvases() const;

    // Every active element of every root canvas in draw order (see UiDrawItem.h), parents before children.
    // `blockingOnly` leaves out the elements that block no raycasts; as a group that blocks none passes that
    // on to everything below it, those subtrees are not even laid out.
    void ForEachElement(const std::function<void(const UiElement&)>& visit, bool blockingOnly = false) const;

    // Appends what the interface drawing draws this frame: every enabled Image and Text on an active
    // element whose combined alpha is above zero.
    void CollectDrawItems(std::vector<UiDrawItem>& out) const;

    // The topmost enabled Graphic with raycastTarget on an active element whose canvas groups all block
    // rays and whose transformed rectangle contains the screen point (pixels, origin bottom left).
    // Topmost = last in draw order.
    std::optional<UiHit> Raycast(glm::vec2 screenPoint) const;

private:
    std::vector<Canvas*> canvases_;  // in the order they were enabled
};

// For the automation runner's tap: the screen-pixel centre (origin bottom left) of the active interface
// element of that name. When several active elements share the name, the first one (in draw order) that
// catches the pointer wins, else the first active one; empty when there is none.
std::optional<glm::vec2> FindElementScreenCenter(World& world, std::string_view objectName);

}  // namespace engine
