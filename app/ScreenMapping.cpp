/*
 * Converts points between the script's canvas and the screen by a single scale worked out from the
 * screen size, flipping y because the two count it from opposite edges.
 */
#include "app/ScreenMapping.h"

#include "app/Script.h"
#include "engine/ui/Canvas.h"

namespace ropeshot {
namespace {

double ScaleOf(glm::vec2 screenSize) {
    return static_cast<double>(
        engine::Canvas::ScaleFactorFor(screenSize, {Script::kCanvasWidth, Script::kCanvasHeight}));
}

}  // namespace

glm::vec2 CanvasToScreen(glm::dvec2 canvas, glm::vec2 screenSize) {
    const double scale = ScaleOf(screenSize);
    // With a scale of 0.5 on a screen 960 high, canvas y 100 becomes 960 - 50 = 910.
    return {static_cast<float>(canvas.x * scale), static_cast<float>(static_cast<double>(screenSize.y) - canvas.y * scale)};
}

glm::dvec2 ScreenToCanvas(glm::vec2 screen, glm::vec2 screenSize) {
    const double scale = ScaleOf(screenSize);
    return {static_cast<double>(screen.x) / scale, (static_cast<double>(screenSize.y) - static_cast<double>(screen.y)) / scale};
}

glm::vec2 CanvasExtent(glm::vec2 screenSize) { return screenSize / static_cast<float>(ScaleOf(screenSize)); }

glm::vec2 DefaultWorldToScreen(glm::vec3 world, glm::vec2 screenSize) {
    const float pixelsPerUnit = screenSize.y / kDefaultViewHeight;
    // On a screen 1920 high a unit is 96 pixels, so world y 10 gives 960 + 960 = 1920.
    return screenSize * 0.5f + glm::vec2(world.x, world.y) * pixelsPerUnit;
}

}  // namespace ropeshot
