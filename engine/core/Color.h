/*
 * Holds a colour as four floats, built from packed bytes or a glm vector, and blends two of them
 * without clamping.
 */
#pragma once

#include <glm/vec4.hpp>

namespace engine {

// Linear RGBA in 0..1, as materials and interface images take it. Files write "#RRGGBB", "#RRGGBBAA" or
// [r, g, b(, a)].
struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // Red sits in the top byte and alpha in the lowest: 0xFF800040 gives r = 1, g = 128/255 (about
    // 0.502), b = 0, a = 64/255 (about 0.251).
    static constexpr Color FromRgba8(unsigned rgba) {
        return {static_cast<float>((rgba >> 24) & 0xffu) / 255.0f, static_cast<float>((rgba >> 16) & 0xffu) / 255.0f,
                static_cast<float>((rgba >> 8) & 0xffu) / 255.0f, static_cast<float>(rgba & 0xffu) / 255.0f};
    }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    glm::vec4 ToVec4() const { return {r, g, b, a}; }
    static Color FromVec4(const glm::vec4& v) { return {v.x, v.y, v.z, v.w}; }
    // With t = 2, a channel going from 0 to 1 yields 2.
    static Color Lerp(const Color& from, const Color& to, float t) {
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                from.a + (to.a - from.a) * t};
    }
    friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace engine
