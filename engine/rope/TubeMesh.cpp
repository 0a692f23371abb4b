/*
 * Builds tube geometry by appending to shared vertex and index arrays, so one mesh can hold
 * several pieces. AppendTube asks Basis for a frame across each ring, lays the side surface
 * between neighbouring rings, then closes both ends with caps. The caps get vertices of their own
 * because their normals point along the tube instead of away from its axis. Indices count from the
 * start of the arrays, so pieces can be added in any order after a Clear.
 */
#include "engine/rope/TubeMesh.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine {

namespace {
constexpr float kTwoPi = 6.28318530718f;

// Unit vectors u, v across the ring, u as close to `side` as the tangent allows.
void Basis(const TubeRing& ring, glm::vec3& t, glm::vec3& u, glm::vec3& v) {
    const float length = glm::length(ring.tangent);
    // A tangent too short to normalise falls back to the y axis, which avoids a division by almost
    // zero.
    t = length > 1e-8f ? ring.tangent / length : glm::vec3(0, 1, 0);
    u = ring.side - t * glm::dot(ring.side, t);
    // A side parallel to the tangent leaves nothing to project. The x axis then replaces it, or
    // the y axis when t itself runs nearly along x, so the cross product cannot vanish before the
    // normalise.
    if (glm::length(u) < 1e-6f) u = std::abs(t.x) < 0.9f ? glm::cross(t, glm::vec3(1, 0, 0)) : glm::cross(t, glm::vec3(0, 1, 0));
    u = glm::normalize(u);
    // Already of unit length, as t and u are perpendicular unit vectors. Going from u to v turns
    // counter-clockwise about t, which the triangle order below relies on.
    v = glm::cross(t, u);
}
}  // namespace

void TubeMesh::Clear() {
    positions.clear();
    normals.clear();
    uvs.clear();
    indices.clear();
    sectionIndices.clear();
}

void TubeMesh::AppendTube(std::span<const TubeRing> rings, float radius, int sides) {
    // A zero radius would also divide by zero in the texture coordinate along the tube.
    if (rings.size() < 2 || radius <= 0) return;
    sides = std::max(sides, 3);
    const auto around = static_cast<uint32_t>(sides) + 1;  // the seam vertex is doubled for u = 1
    const auto first = static_cast<uint32_t>(positions.size());
    // Every ring and cap takes the same angles: their sines and cosines once per piece.
    std::vector<float> angleCos(around), angleSin(around);
    for (uint32_t s = 0; s < around; ++s) {
        const float angle = kTwoPi * static_cast<float>(s) / static_cast<float>(sides);
        angleCos[s] = std::cos(angle);
        angleSin[s] = std::sin(angle);
    }
    // For 3 rings and 8 sides this is 3 * 9 surface vertices plus 2 * 9 for the caps, a centre and
    // 8 around each: 45.
    const size_t vertices = rings.size() * around + 2 * (static_cast<size_t>(sides) + 1);
    positions.reserve(positions.size() + vertices);
    normals.reserve(normals.size() + vertices);
    uvs.reserve(uvs.size() + vertices);
    indices.reserve(indices.size() + (rings.size() - 1) * static_cast<size_t>(sides) * 6);
    sectionIndices.reserve(sectionIndices.size() + 2 * static_cast<size_t>(sides) * 3);
    float along = 0;
    for (size_t r = 0; r < rings.size(); ++r) {
        // With radius 0.05, rings 0.1 apart advance the coordinate by 1.
        if (r > 0) along += glm::length(rings[r].center - rings[r - 1].center) / (2.0f * radius);
        glm::vec3 t, u, v;
        Basis(rings[r], t, u, v);
        for (uint32_t s = 0; s < around; ++s) {
            const glm::vec3 n = u * angleCos[s] + v * angleSin[s];
            positions.push_back(rings[r].center + n * radius);
            normals.push_back(n);
            uvs.emplace_back(static_cast<float>(s) / static_cast<float>(sides), along);
        }
    }
    for (uint32_t r = 0; r + 1 < rings.size(); ++r) {
        const uint32_t a = first + r * around;
        const uint32_t b = a + around;
        for (uint32_t s = 0; s < static_cast<uint32_t>(sides); ++s) {
            // Two triangles per quad. The surface needs no wrap-around here, because s + 1 reaches
            // the doubled seam vertex at the last side.
            indices.insert(indices.end(), {a + s, a + s + 1, b + s, b + s, a + s + 1, b + s + 1});
        }
    }
    // Caps facing out of both ends.
    for (int end = 0; end < 2; ++end) {
        const TubeRing& ring = end == 0 ? rings.front() : rings.back();
        glm::vec3 t, u, v;
        Basis(ring, t, u, v);
        const glm::vec3 outward = end == 0 ? -t : t;
        const auto centre = static_cast<uint32_t>(positions.size());
        positions.push_back(ring.center);
        normals.push_back(outward);
        uvs.emplace_back(0.5f, 0.5f);
        for (uint32_t s = 0; s < static_cast<uint32_t>(sides); ++s) {
            const glm::vec3 n = u * angleCos[s] + v * angleSin[s];
            positions.push_back(ring.center + n * radius);
            normals.push_back(outward);
            uvs.emplace_back(0.5f + 0.5f * angleCos[s], 0.5f + 0.5f * angleSin[s]);
        }
        for (uint32_t s = 0; s < static_cast<uint32_t>(sides); ++s) {
            const uint32_t p = centre + 1 + s;
            // Caps have no doubled seam vertex, so the last triangle wraps: with 8 sides, s = 7
            // joins centre + 8 to centre + 1.
            const uint32_t q = centre + 1 + (s + 1) % static_cast<uint32_t>(sides);
            // Ring vertices run counter-clockwise about t: the far cap keeps that order, the near one flips.
            if (end == 0) sectionIndices.insert(sectionIndices.end(), {centre, q, p});
            else sectionIndices.insert(sectionIndices.end(), {centre, p, q});
        }
    }
}

}  // namespace engine
