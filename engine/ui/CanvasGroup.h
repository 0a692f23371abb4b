#pragma once

#include "engine/core/Component.h"

namespace engine {

// Opacity and pointer behaviour for an element and everything below it. Nested groups combine: the alphas
// multiply, and blocksRaycasts and interactable hold only where every group above says so.
//  - alpha multiplies the colour alpha of every image and text below (0 draws nothing).
//  - blocksRaycasts false: the elements below are transparent to the pointer; it goes through to whatever
//    lies beneath (another element, or the play field).
//  - interactable false: the elements below still catch the pointer (it does not reach what lies beneath,
//    and IsPointerOverUI holds) but receive no pointer events.
// A disabled CanvasGroup component, or one on an inactive object, has no effect.
class CanvasGroup : public Component {
    ENGINE_TYPE(CanvasGroup, Component)

public:
    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha);
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }

    static void DeclareFields(FieldList<CanvasGroup>& f);

private:
    float alpha_ = 1.0f;
    bool blocksRaycasts_ = true;
    bool interactable_ = true;
};

}  // namespace engine
