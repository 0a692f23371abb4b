#include "app/ScreenMapping.h"

#include "app/Script.h"
#include "engine/ui/Canvas.h"

namespace ropeshot {

glm::vec2 CanvasToScreen(glm::vec2 canvas, glm::vec2 screenSize) {
    const float scale = engine::Canvas::ScaleFactorFor(screenSize, {Script::kCanvasWidth, Script::kCanvasHeight});
    return {canvas.x * scale, screenSize.y - canvas.y * scale};
}

glm::vec2 DefaultWorldToScreen(glm::vec3 world, glm::vec2 screenSize) {
    const float pixelsPerUnit = screenSize.y / kDefaultViewHeight;
    return screenSize * 0.5f + glm::vec2(world.x, world.y) * pixelsPerUnit;
}

}  // namespace ropeshot
