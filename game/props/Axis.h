#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <utility>

#include <glm/vec3.hpp>

namespace game {

// The world axis a Mover travels along.
enum class Axis : int32_t {
    X = 0,  // world right
    Y = 1,  // world up
};

inline std::span<const std::pair<const char*, Axis>> EnumNames(Axis) {
    static constexpr std::array<std::pair<const char*, Axis>, 2> kNames{{{"X", Axis::X}, {"Y", Axis::Y}}};
    return kNames;
}

inline glm::vec3 AxisDirection(Axis axis) { return axis == Axis::X ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0); }

}  // namespace game
