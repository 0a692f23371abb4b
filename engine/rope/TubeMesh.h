#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

// One cross-section of a tube: its centre, the direction the tube runs there and a direction across it
// that fixes where the ring's first vertex sits (so the surface twists with the links).
struct TubeRing {
    glm::vec3 center{0.0f};
    glm::vec3 tangent{0, 1, 0};
    glm::vec3 side{1, 0, 0};
};

// Triangle mesh data of a round tube, independent of any renderer: the surface (`indices`) and the flat
// caps at the ends of each piece (`sectionIndices`, where a rope is cut), over shared vertex arrays.
// For each triangle (a, b, c), (b - a) x (c - a) points out of the tube; u runs around the tube, v along it
// in units of its diameter.
struct TubeMesh {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<uint32_t> indices;
    std::vector<uint32_t> sectionIndices;

    void Clear();
    // Adds one piece through the rings (at least two) with `sides` vertices around (at least three).
    void AppendTube(std::span<const TubeRing> rings, float radius, int sides);
};

}  // namespace engine
