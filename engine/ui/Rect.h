#pragma once

#include <glm/common.hpp>
#include <glm/vec2.hpp>

namespace engine {

// An axis-aligned rectangle, min corner bottom left (y up), in whatever units its owner says.
struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    static Rect FromPositionSize(glm::vec2 position, glm::vec2 size) { return {position, position + size}; }
    glm::vec2 Size() const { return max - min; }
    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    // Edges count as inside, so neighbouring elements both claim a shared border; the later one is on top.
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    void Include(glm::vec2 p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
