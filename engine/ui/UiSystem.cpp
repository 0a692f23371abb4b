/*
 * Keeps the list of canvases and walks their object trees to serve drawing, pointer hits and
 * lookup by name. ForEachElement takes the root canvases in sorting order and hands its callback
 * each element, parents first, with placement, scale and group state inherited from above. Drawing
 * appends in that order, Raycast keeps the last match and the name lookup prefers the first, so a
 * change to the order affects all three. Canvases are held by plain pointer and must be removed
 * before they are destroyed.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include <glm/matrix.hpp>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

UiSystem::UiSystem(World&) {}

void UiSystem::AddCanvas(Canvas& canvas) {
    // A canvas listed twice would be drawn twice.
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end())
        canvases_.push_back(&canvas);
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
    std::erase(canvases_, &canvas);
}

std::vector<Canvas*> UiSystem::Canvases() const {
    std::vector<Canvas*> roots;
    for (Canvas* c : canvases_) {
        bool nested = false;
        // A nested canvas is left out because the walk from its root reaches it anyway. The test
        // ignores whether the upper canvas is enabled, so disabling a root hides the nested ones
        // too.
        for (const Transform* p = c->transform().Parent(); p && !nested; p = p->Parent()) {
            nested = p->gameObject().GetComponent<Canvas>() != nullptr;
        }
        if (!nested) roots.push_back(c);
    }
    // Stable, so canvases with equal sorting order stay in the order they were added.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });
    return roots;
}

namespace {

void Visit(GameObject& object, const UiElement& parent, const std::function<void(const UiElement&)>& visit,
           bool blockingOnly) {
    // Returning here drops the whole subtree, so children need no check of their parents' state.
    if (!object.ActiveSelf()) return;
    // Each object works on its own copy, so its group and placement reach its descendants but not
    // its siblings.
    UiElement e = parent;
    e.object = &object;
    e.rectTransform = object.GetComponent<RectTransform>();
    if (e.rectTransform) e.placement = e.rectTransform->PlaceIn(parent.placement);
    if (const auto* group = object.GetComponent<CanvasGroup>(); group && group->Enabled()) {
        // Alphas multiply down the tree: 0.5 inside 0.5 gives 0.25.
        e.alpha *= group->Alpha();
        e.blocksRaycasts = e.blocksRaycasts && group->BlocksRaycasts();
        e.interactable = e.interactable && group->Interactable();
    }
    // Blocking is and-ed down the tree: once off it stays off below.
    if (blockingOnly && !e.blocksRaycasts) return;
    visit(e);
    for (Transform* child : object.transform().Children()) Visit(child->gameObject(), e, visit, blockingOnly);
}

}  // namespace

void UiSystem::ForEachElement(const std::function<void(const UiElement&)>& visit, bool blockingOnly) const {
    for (Canvas* canvas : Canvases()) {
        GameObject& root = canvas->gameObject();
        if (!canvas->IsActiveAndEnabled()) continue;
        UiElement top;
        top.object = &root;
        top.canvas = canvas;
        top.placement = RectTransform::CanvasRoot(*canvas);
        top.scale = canvas->ScaleFactor();
        // The root starts the group state instead of combining it; groups on objects above the
        // canvas are not consulted.
        if (const auto* group = root.GetComponent<CanvasGroup>(); group && group->Enabled()) {
            top.alpha = group->Alpha();
            top.blocksRaycasts = group->BlocksRaycasts();
            top.interactable = group->Interactable();
        }
        if (blockingOnly && !top.blocksRaycasts) continue;
        visit(top);
        for (Transform* child : root.transform().Children()) Visit(child->gameObject(), top, visit, blockingOnly);
    }
}

void UiSystem::CollectDrawItems(std::vector<UiDrawItem>& out) const {
    ForEachElement([&](const UiElement& e) {
        if (!e.rectTransform || e.alpha <= 0.0f) return;
        const float scale = e.scale;
        glm::mat3 toScreen = e.placement.toCanvas;
        toScreen[0] *= scale;
        toScreen[1] *= scale;
        // Only x and y are scaled; the last component must stay 1 for the matrix to remain affine.
        toScreen[2] = glm::vec3(glm::vec2(toScreen[2]) * scale, 1.0f);
        // An object with both an Image and a Text yields two items, in component order.
        for (const auto& c : e.object->Components()) {
            if (!c->Enabled()) continue;
            UiDrawItem item;
            if (const auto* image = dynamic_cast<const Image*>(c.get()))
                item.image = image;
            else if (const auto* text = dynamic_cast<const Text*>(c.get()))
                item.text = text;
            else
                continue;
            item.rect = e.placement.rect;
            item.toScreen = toScreen;
            item.alpha = e.alpha;
            item.pixelsPerUnit = scale;
            out.push_back(item);
        }
    });
}

std::optional<UiHit> UiSystem::Raycast(glm::vec2 screenPoint) const {
    std::optional<UiHit> hit;
    ForEachElement([&](const UiElement& e) {
        // Interactable is not tested here but reported in the hit, so an element that is not
        // interactable still covers what lies beneath it.
        if (!e.rectTransform || !e.blocksRaycasts) return;
        Graphic* target = nullptr;
        for (const auto& c : e.object->Components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (g && g->Enabled() && g->RaycastTarget()) {
                target = g;
                break;
            }
        }
        if (!target) return;
        const glm::mat3& m = e.placement.toCanvas;
        // An element scaled to zero has no inverse map and cannot be hit.
        if (glm::abs(glm::determinant(glm::mat2(glm::vec2(m[0]), glm::vec2(m[1])))) < 1e-12f) return;
        const glm::vec2 canvasPoint = screenPoint / e.scale;
        // Testing in the element's own frame keeps rotated elements exact. At canvas scale 2,
        // pixel (400, 300) is canvas point (200, 150); for an unrotated, unscaled element with its
        // pivot at (180, 150), that is local (20, 0).
        const glm::vec2 local = glm::vec2(glm::inverse(m) * glm::vec3(canvasPoint, 1.0f));
        // Later in draw order is on top, so the last match wins.
        if (e.placement.rect.Contains(local)) hit = UiHit{target, e.object, e.interactable};
    }, true);
    return hit;
}

std::optional<glm::vec2> FindElementScreenCenter(World& world, std::string_view objectName) {
    std::optional<glm::vec2> firstActive;
    std::optional<glm::vec2> firstCatching;
    // Walks without blockingOnly, so elements under a group that lets rays through can still serve
    // as the fallback.
    world.Service<UiSystem>().ForEachElement([&](const UiElement& e) {
        // The walk cannot be stopped early, so later calls return at once after a catching match.
        if (firstCatching || !e.rectTransform || e.object->Name() != objectName) return;
        // The centre differs from the pivot unless the pivot is 0.5: with pivot 0 and width 100 it
        // lies 50 to the right.
        const glm::vec2 center =
            glm::vec2(e.placement.toCanvas * glm::vec3(e.placement.rect.Center(), 1.0f)) * e.scale;
        if (!firstActive) firstActive = center;
        if (!e.blocksRaycasts) return;
        for (const auto& c : e.object->Components()) {
            const auto* g = dynamic_cast<const Graphic*>(c.get());
            if (g && g->Enabled() && g->RaycastTarget()) {
                firstCatching = center;
                return;
            }
        }
    });
    // An element that catches the pointer beats an earlier namesake that does not; with no active
    // match the result is empty.
    return firstCatching ? firstCatching : firstActive;
}

}  // namespace engine
