#pragma once

#include <glm/mat3x3.hpp>

#include "engine/ui/Rect.h"

namespace engine {

class Image;
class Text;

// One thing for the interface drawing to draw, produced by UiSystem::CollectDrawItems in draw order:
// canvases by sorting order, then within a canvas depth-first in hierarchy order (a parent before its
// children, earlier siblings before later ones, so later siblings are on top), and on one object its
// graphics in component order. Exactly one of image and text is set; read its fields for the look.
struct UiDrawItem {
    const Image* image = nullptr;
    const Text* text = nullptr;
    // The element's rectangle in its own frame (canvas units, pivot at the origin)...
    Rect rect;
    // ...and the 2D affine map from that frame to screen pixels (origin bottom left, y up): column 2 is the
    // translation; the 2x2 part carries the canvas scale and the Transform's scale and rotation.
    glm::mat3 toScreen{1.0f};
    // Product of the CanvasGroup alphas above (and on) the element: multiply the colour's alpha by it.
    float alpha = 1.0f;
    // Screen pixels per canvas unit (the canvas scale factor): font sizes and corner radii are in canvas
    // units, and text is best rasterised at fontSize * pixelsPerUnit * the Transform's scale.
    float pixelsPerUnit = 1.0f;
};

}  // namespace engine
