/*
 * Builds tweens that animate one property of an interface component. Each public function hands On
 * a getter, a setter and an end value; On passes them to To and ties the resulting tween to the
 * component. The lambdas hold a raw pointer to that component, so they rely on the link set in On
 * to end the tween before the pointer goes stale.
 */
#include "engine/ui/UiTweens.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::Tweens {

namespace {

// T is named explicitly at each call, since it can't be deduced from a lambda passed as a
// std::function.
template <typename T>
Tween On(Component& target, std::function<T()> getter, std::function<void(const T&)> setter, T end,
         float duration) {
    return To<T>(target.world(), std::move(getter), std::move(setter), end, duration)
        .SetTarget(TargetOf(target))
        .SetLink(target);
}

// Re-reads the position at every step and replaces one axis, so an x and a y tween can run
// together: at (10, 20), writing 15 to axis 0 gives (15, 20).
Tween AnchorAxis(RectTransform& rect, int axis, float to, float duration) {
    RectTransform* r = &rect;
    return On<float>(
        rect, [r, axis] { return r->AnchoredPosition()[axis]; },
        [r, axis](const float& v) {
            glm::vec2 p = r->AnchoredPosition();
            p[axis] = v;
            r->SetAnchoredPosition(p);
        },
        to, duration);
}

}  // namespace

Tween AnchorPos(RectTransform& rect, glm::vec2 to, float duration) {
    RectTransform* r = &rect;
    return On<glm::vec2>(
        rect, [r] { return r->AnchoredPosition(); }, [r](const glm::vec2& p) { r->SetAnchoredPosition(p); },
        to, duration);
}

Tween AnchorPosX(RectTransform& rect, float to, float duration) {
    return AnchorAxis(rect, 0, to, duration);
}
Tween AnchorPosY(RectTransform& rect, float to, float duration) {
    return AnchorAxis(rect, 1, to, duration);
}

Tween Size(RectTransform& rect, glm::vec2 to, float duration) {
    RectTransform* r = &rect;
    return On<glm::vec2>(
        rect, [r] { return r->SizeDelta(); }, [r](const glm::vec2& s) { r->SetSizeDelta(s); }, to, duration);
}

Tween Fade(CanvasGroup& group, float alpha, float duration) {
    CanvasGroup* g = &group;
    return On<float>(
        group, [g] { return g->Alpha(); }, [g](const float& a) { g->SetAlpha(a); }, alpha, duration);
}

Tween Color(Graphic& graphic, engine::Color to, float duration) {
    Graphic* g = &graphic;
    // The type is written engine::Color because this function's own name hides it here.
    return On<engine::Color>(
        graphic, [g] { return g->GetColor(); }, [g](const engine::Color& c) { g->SetColor(c); }, to,
        duration);
}

Tween Fade(Graphic& graphic, float alpha, float duration) {
    Graphic* g = &graphic;
    return On<float>(
        graphic, [g] { return g->GetColor().a; },
        [g](const float& a) { g->SetColor(g->GetColor().WithAlpha(a)); }, alpha, duration);
}

Tween Fill(Image& image, float amount, float duration) {
    Image* i = &image;
    return On<float>(
        image, [i] { return i->FillAmount(); }, [i](const float& f) { i->SetFillAmount(f); }, amount,
        duration);
}

}  // namespace engine::Tweens
