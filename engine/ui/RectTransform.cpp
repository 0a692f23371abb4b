/*
 * Works out where an interface element lies from its anchors, pivot, offset and the scale and
 * rotation of its Transform. A recursion climbs to the outermost canvas, and PlaceIn then turns
 * each parent's placement into its child's on the way back down. Sizes, bounds and positions are
 * read from that result, so each query pays for the whole parent chain. The position setters run
 * the same maps backwards to find a new anchoredPosition.
 */
#include "engine/ui/RectTransform.h"

#include <array>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat2x2.hpp>
#include <glm/matrix.hpp>

#include "engine/core/TypeDefinition.h"
#include "engine/ui/Canvas.h"

namespace engine {

ENGINE_DEFINE_TYPE(RectTransform)

void RectTransform::DeclareFields(FieldList<RectTransform>& f) {
    f("anchorMin", &RectTransform::anchorMin_)("anchorMax", &RectTransform::anchorMax_)(
        "pivot", &RectTransform::pivot_)("anchoredPosition", &RectTransform::anchoredPosition_)(
        "sizeDelta", &RectTransform::sizeDelta_);
}

namespace {

// Scale and rotation of the Transform, flattened onto the canvas plane (rotations about x or y squash).
glm::mat3 LocalLinear(const Transform& t) {
    const glm::mat3 m = glm::mat3_cast(t.LocalRotation());
    const glm::vec3 s = t.LocalScale();
    glm::mat3 out(1.0f);
    // Dropping z is what squashes: a turn of 60 degrees about y leaves column 0 as (0.5, 0), half
    // the width.
    out[0] = glm::vec3(glm::vec2(m[0]) * s.x, 0.0f);
    out[1] = glm::vec3(glm::vec2(m[1]) * s.y, 0.0f);
    return out;
}

glm::vec2 Apply(const glm::mat3& m, glm::vec2 p) {
    return glm::vec2(m * glm::vec3(p, 1.0f));
}

// All four corners are mapped because rotation can make any of them the extreme one: a 2 by 2
// square centred on the pivot and turned 45 degrees spans about 2.83.
Rect Bounds(const glm::mat3& m, const Rect& r) {
    const std::array<glm::vec2, 4> corners{r.min, glm::vec2(r.max.x, r.min.y), r.max,
                                           glm::vec2(r.min.x, r.max.y)};
    const glm::vec2 first = Apply(m, corners[0]);
    // Starts from a real corner; a default Rect would pull the origin into the bounds.
    Rect out{first, first};
    for (size_t i = 1; i < corners.size(); ++i) out.Include(Apply(m, corners[i]));
    return out;
}

}  // namespace

RectTransform::Placement RectTransform::PlaceIn(const Placement& parent) const {
    const glm::vec2 parentSize = parent.rect.Size();
    const glm::vec2 boxMin = parent.rect.min + parentSize * anchorMin_;
    const glm::vec2 boxMax = parent.rect.min + parentSize * anchorMax_;
    // With a parent 800 wide, anchors 0 and 1 and sizeDelta -40, the width is 760; pivot 0.5 and
    // no offset put the pivot at 400, so the element covers 20 to 780.
    const glm::vec2 size = (boxMax - boxMin) + sizeDelta_;
    const glm::vec2 pivotPoint = boxMin + (boxMax - boxMin) * pivot_ + anchoredPosition_;

    Placement out;
    out.rect = {-size * pivot_, size * (glm::vec2(1.0f) - pivot_)};
    glm::mat3 local = LocalLinear(transform());
    local[2] = glm::vec3(pivotPoint, 1.0f);
    // The child's map goes on the right so that it applies first; a parent's scale and rotation
    // therefore carry its children along.
    out.toCanvas = parent.toCanvas * local;
    return out;
}

RectTransform::Placement RectTransform::CanvasRoot(const Canvas& canvas) {
    Placement root;
    root.rect = {glm::vec2(0.0f), canvas.Size()};
    return root;
}

namespace {

bool HasCanvasAbove(const Transform& t) {
    for (const Transform* p = t.Parent(); p; p = p->Parent()) {
        if (p->gameObject().GetComponent<Canvas>()) return true;
    }
    return false;
}

// The placement that `t`'s children are laid out in.
RectTransform::Placement PlacementOf(const Transform& t) {
    // Only the outermost canvas ends the recursion; a nested one is laid out like an ordinary
    // object.
    if (const auto* canvas = t.gameObject().GetComponent<Canvas>(); canvas && !HasCanvasAbove(t)) {
        return RectTransform::CanvasRoot(*canvas);
    }
    RectTransform::Placement parent;
    if (t.Parent()) parent = PlacementOf(*t.Parent());
    const auto* rt = t.gameObject().GetComponent<RectTransform>();
    return rt ? rt->PlaceIn(parent) : parent;
}

}  // namespace

RectTransform::Placement RectTransform::ComputePlacement() const {
    return PlacementOf(transform());
}

Canvas* RectTransform::GetCanvas() const {
    Canvas* found = nullptr;
    for (const Transform* t = &transform(); t; t = t->Parent()) {
        // Keeps overwriting on the way up, so the topmost canvas wins, possibly one on this very
        // object.
        if (auto* c = t->gameObject().GetComponent<Canvas>()) found = c;
    }
    return found;
}

void RectTransform::SetSize(glm::vec2 size) {
    const glm::vec2 current = Size();
    // Size is the anchor box plus sizeDelta, so the difference carries over one to one: at 300
    // wide with sizeDelta -20, asking for 350 gives 30.
    sizeDelta_ += size - current;
}

Rect RectTransform::CanvasRect() const {
    const Placement p = ComputePlacement();
    return Bounds(p.toCanvas, p.rect);
}

Rect RectTransform::ScreenRect() const {
    const Rect r = CanvasRect();
    const Canvas* canvas = GetCanvas();
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    return {r.min * scale, r.max * scale};
}

glm::vec2 RectTransform::CanvasPosition() const {
    // The pivot is the origin of the element's own frame, so the translation column is its
    // position.
    return glm::vec2(ComputePlacement().toCanvas[2]);
}

void RectTransform::SetCanvasPosition(glm::vec2 canvasPoint) {
    // A root canvas is placed without its anchors or offset, so there is nothing to move.
    if (const Canvas* canvas = gameObject().GetComponent<Canvas>(); canvas && !HasCanvasAbove(transform()))
        return;
    const Placement parent = transform().Parent() ? PlacementOf(*transform().Parent()) : Placement{};
    // anchoredPosition moves the pivot through the parent's map; undo its linear part on the difference.
    const glm::mat2 linear(glm::vec2(parent.toCanvas[0]), glm::vec2(parent.toCanvas[1]));
    // A parent flattened to zero scale has no inverse; the position then stays as it was.
    if (glm::abs(glm::determinant(linear)) < 1e-12f) return;
    const glm::vec2 current = glm::vec2(PlaceIn(parent).toCanvas[2]);
    // Under a parent scaled by 2, a move of 10 canvas units changes anchoredPosition by 5.
    anchoredPosition_ += glm::inverse(linear) * (canvasPoint - current);
}

glm::vec2 RectTransform::ScreenPosition() const {
    const Canvas* canvas = GetCanvas();
    return CanvasPosition() * (canvas ? canvas->ScaleFactor() : 1.0f);
}

void RectTransform::SetScreenPosition(glm::vec2 screenPoint) {
    const Canvas* canvas = GetCanvas();
    SetCanvasPosition(screenPoint / (canvas ? canvas->ScaleFactor() : 1.0f));
}

}  // namespace engine
