#include "app/ScreenMapping.h"

#include "app/Script.h"

namespace ropeshot {

glm::vec2 CanvasToScreen(glm::vec2 canvas, glm::vec2 screenSize) {
    return {canvas.x * screenSize.x / Script::kCanvasWidth,
            screenSize.y - canvas.y * screenSize.y / Script::kCanvasHeight};
}

glm::vec2 DefaultWorldToScreen(glm::vec3 world, glm::vec2 screenSize) {
    const float pixelsPerUnit = screenSize.y / kDefaultViewHeight;
    return screenSize * 0.5f + glm::vec2(world.x, world.y) * pixelsPerUnit;
}

}  // namespace ropeshot
