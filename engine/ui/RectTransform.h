#pragma once

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;

// The place of an interface element inside its parent's rectangle; it sits beside the object's Transform.
//
// With the parent's rectangle P (the whole canvas for a child of the Canvas object):
//   anchor box   = P.min + P.size * anchorMin  ..  P.min + P.size * anchorMax
//   size         = anchor box size + sizeDelta
//   pivot point  = lerp(anchor box min, anchor box max, pivot) + anchoredPosition
//   rectangle    = pivot point - size * pivot  ..  pivot point + size * (1 - pivot)
// Equal anchors give a fixed-size element (sizeDelta is then its size) at a point of the parent; spread
// anchors stretch it with the parent, sizeDelta growing or shrinking it.
//
// The object's Transform adds its local scale and rotation about the pivot (scale and rotation tweens and
// punches act there, on children too). The Transform's position is not used for placement: interface
// elements move through anchoredPosition (or SetCanvasPosition / SetScreenPosition).
//
// An object without a RectTransform inside a canvas passes its parent's rectangle to its children
// unchanged. Everything here is computed on demand from the current values up the parent chain.
class RectTransform : public Component {
    ENGINE_TYPE(RectTransform, Component)

public:
    glm::vec2 AnchorMin() const { return anchorMin_; }
    void SetAnchorMin(glm::vec2 v) { anchorMin_ = v; }
    glm::vec2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMax(glm::vec2 v) { anchorMax_ = v; }
    void SetAnchors(glm::vec2 min, glm::vec2 max) {
        anchorMin_ = min;
        anchorMax_ = max;
    }
    glm::vec2 Pivot() const { return pivot_; }
    void SetPivot(glm::vec2 v) { pivot_ = v; }
    glm::vec2 AnchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(glm::vec2 v) { anchoredPosition_ = v; }
    glm::vec2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(glm::vec2 v) { sizeDelta_ = v; }

    // Where an element sits: its rectangle in its own frame (pivot at the origin, canvas units, before the
    // Transform's scale and rotation) and the map from that frame to canvas units.
    struct Placement {
        glm::mat3 toCanvas{1.0f};  // 2D affine: column 2 is the translation
        Rect rect;
    };
    // The placement of this element inside a parent placed at `parent`; the rule above in one place.
    Placement PlaceIn(const Placement& parent) const;
    // The placement of the canvas root: its whole area.
    static Placement CanvasRoot(const Canvas& canvas);
    // Walks up to the canvas. Outside a canvas the parent rectangle is taken as empty at the origin.
    Placement ComputePlacement() const;

    // The rectangle in the element's own frame (pivot at the origin); Rect().Size() is its size.
    Rect GetRect() const { return ComputePlacement().rect; }
    glm::vec2 Size() const { return GetRect().Size(); }
    // Makes the rectangle this size under the current anchors (changes sizeDelta).
    void SetSize(glm::vec2 size);
    // Bounds of the transformed rectangle, in canvas units and in screen pixels (origin bottom left).
    Rect CanvasRect() const;
    Rect ScreenRect() const;
    // The pivot point in canvas units / screen pixels; the setters change anchoredPosition to put it there.
    glm::vec2 CanvasPosition() const;
    void SetCanvasPosition(glm::vec2 canvasPoint);
    glm::vec2 ScreenPosition() const;
    void SetScreenPosition(glm::vec2 screenPoint);

    // The root canvas above this element, or nullptr.
    Canvas* GetCanvas() const;

    static void DeclareFields(FieldList<RectTransform>& f);

private:
    glm::vec2 anchorMin_{0.5f, 0.5f};
    glm::vec2 anchorMax_{0.5f, 0.5f};
    glm::vec2 pivot_{0.5f, 0.5f};
    glm::vec2 anchoredPosition_{0.0f};
    glm::vec2 sizeDelta_{100.0f, 100.0f};
};

}  // namespace engine
