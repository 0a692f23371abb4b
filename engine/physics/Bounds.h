/*
 * Keeps two corners and derives the rest on demand; whoever fills them in keeps min at or below
 * max.
 */
#pragma once

#include <glm/vec3.hpp>

namespace engine {

// An axis-aligned box in world space.
struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 Size() const { return max - min; }
    glm::vec3 Extents() const { return (max - min) * 0.5f; }
    bool Contains(const glm::vec3& p) const {
        // Points on a face count as inside, so the default box contains the origin.
        return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
    }
};

}  // namespace engine
