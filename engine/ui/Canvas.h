#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace engine {

// The root of an interface tree drawn over the 3D picture. Every descendant with a RectTransform is an
// interface element, placed in canvas units.
//
// Canvas units: the canvas covers the whole screen, origin at the bottom left, y up (as Input's screen
// pixels). One canvas unit is ScaleFactor() screen pixels, with
//     ScaleFactor = min(screenWidth / 1080, screenHeight / 1920)
// so the whole 1080 x 1920 reference area is always visible, at its designed proportions, whatever the
// window's shape; on a screen wider (or taller) than 9:16 the canvas is wider (or taller) than the
// reference, and elements anchored to its edges or stretched across it follow the real edges. The screen
// size is Input's ScreenSize(), which the window keeps up to date.
//
// Several canvases draw in order of SortingOrder (lower first), ties in the order they were enabled; the
// pointer hits them in the reverse order. A Canvas below another canvas's object is ignored: its object is
// laid out as a plain element of the outer canvas. The Canvas object's own RectTransform, if it has one, is
// ignored: the root rectangle is the whole canvas.
class Canvas : public Component {
    ENGINE_TYPE(Canvas, Component)

public:
    static constexpr glm::vec2 kReferenceResolution{1080.0f, 1920.0f};

    glm::vec2 ReferenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(glm::vec2 resolution);
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // Screen pixels per canvas unit for the current screen size.
    float ScaleFactor() const;
    // The canvas in canvas units: the screen size divided by ScaleFactor().
    glm::vec2 Size() const;
    glm::vec2 ScreenSize() const;

    glm::vec2 ScreenToCanvas(glm::vec2 screen) const { return screen / ScaleFactor(); }
    glm::vec2 CanvasToScreen(glm::vec2 canvas) const { return canvas * ScaleFactor(); }

    // The scaling rule on its own, for a screen of that size (a zero-sized screen gives 1).
    static float ScaleFactorFor(glm::vec2 screenSize, glm::vec2 referenceResolution = kReferenceResolution);

    void OnEnable() override;
    void OnDisable() override;

    static void DeclareFields(FieldList<Canvas>& f);

private:
    glm::vec2 referenceResolution_ = kReferenceResolution;
    int sortingOrder_ = 0;
};

}  // namespace engine
