#pragma once

#include <glm/ext/vector_double2.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace ropeshot {

// Script canvas pixels (1080 x 1920 reference canvas, origin top left, y down) to engine::Input screen
// pixels (origin bottom left, y up) of a screen of the given size. The scale is the interface canvas's
// (engine::Canvas::ScaleFactorFor), so a point lands on the same interface element on any window shape.
// Worked in double, so that a point ScreenToCanvas made gives back the screen point it came from exactly.
glm::vec2 CanvasToScreen(glm::dvec2 canvas, glm::vec2 screenSize);
glm::dvec2 ScreenToCanvas(glm::vec2 screen, glm::vec2 screenSize);
// The canvas pixels a screen of that size shows (at least the 1080 x 1920 reference in both directions).
glm::vec2 CanvasExtent(glm::vec2 screenSize);

// The view used for drags while no camera has registered a projection: an orthographic view centred on
// the world origin, kDefaultViewHeight world units from the bottom to the top of the screen, x right, y up.
inline constexpr float kDefaultViewHeight = 20.0f;
glm::vec2 DefaultWorldToScreen(glm::vec3 world, glm::vec2 screenSize);

}  // namespace ropeshot
