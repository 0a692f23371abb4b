#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace ropeshot {

// What the script player asks of the rest of the game. The camera and the interface register these
// through Runner::Hooks(); both answer in engine::Input screen pixels (origin bottom left).
struct AutomationHooks {
    // A world point to the screen through the main camera; empty when the point is not in view.
    // Unset: DefaultWorldToScreen. The runner's own answers through engine::Camera::Main.
    std::function<std::optional<glm::vec2>(glm::vec3 world)> worldToScreen;
    // The centre of the active interface element of that name; empty when there is none. Unset: every tap
    // fails. The runner's own answers through engine::FindElementScreenCenter.
    std::function<std::optional<glm::vec2>(std::string_view name)> locateElement;
};

}  // namespace ropeshot
