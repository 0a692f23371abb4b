#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <utility>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Color.h"

namespace engine {

// What a tween moves: it reads its start when the tween starts (after any delay) and is told the eased
// progress (0 at the start, 1 at the end; beyond that range for overshooting eases) at every step. All
// targets go through these, so the timing code is the same for every kind of value.
class TweenDriver {
public:
    virtual ~TweenDriver() = default;
    virtual void Begin() = 0;
    virtual void Apply(float eased) = 0;
    // Value tweens only; false where the driver has no such notion.
    virtual bool SetRelative(bool /*relative*/) { return false; }
    virtual bool ReverseFrom() { return false; }
};

// Value types a ValueDriver interpolates.
inline float TweenLerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline glm::vec2 TweenLerp(const glm::vec2& a, const glm::vec2& b, float t) {
    return a + (b - a) * t;
}
inline glm::vec3 TweenLerp(const glm::vec3& a, const glm::vec3& b, float t) {
    return a + (b - a) * t;
}
inline glm::vec4 TweenLerp(const glm::vec4& a, const glm::vec4& b, float t) {
    return a + (b - a) * t;
}
inline Color TweenLerp(const Color& a, const Color& b, float t) {
    return Color::Lerp(a, b, t);
}
// Shortest way round.
inline glm::quat TweenLerp(const glm::quat& a, const glm::quat& b, float t) {
    return glm::slerp(a, b, t);
}

inline float TweenAdd(float a, float b) {
    return a + b;
}
inline glm::vec2 TweenAdd(const glm::vec2& a, const glm::vec2& b) {
    return a + b;
}
inline glm::vec3 TweenAdd(const glm::vec3& a, const glm::vec3& b) {
    return a + b;
}
inline glm::vec4 TweenAdd(const glm::vec4& a, const glm::vec4& b) {
    return a + b;
}
inline Color TweenAdd(const Color& a, const Color& b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
inline glm::quat TweenAdd(const glm::quat& a, const glm::quat& b) {
    return a * b;
}

// From the value at the start to an end value, through a getter and a setter. "From" variants set the
// start (and apply it at once); relative makes the end an offset from the start.
template <typename T>
class ValueDriver final : public TweenDriver {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    ValueDriver(Getter getter, Setter setter, T end)
        : getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}

    void Begin() override {
        if (!hasFrom_) start_ = getter_();
        if (relative_) end_ = TweenAdd(start_, end_);
        relative_ = false;
    }
    void Apply(float eased) override { setter_(TweenLerp(start_, end_, eased)); }

    // Starts from `from` instead of the value found at the start; applied now.
    void SetFrom(const T& from) {
        start_ = from;
        hasFrom_ = true;
        setter_(start_);
    }
    // Goes from the given end value back to the current one; applied now.
    bool ReverseFrom() override {
        const T current = getter_();
        start_ = relative_ ? TweenAdd(current, end_) : end_;
        end_ = current;
        relative_ = false;
        hasFrom_ = true;
        setter_(start_);
        return true;
    }
    bool SetRelative(bool relative) override {
        relative_ = relative;
        return true;
    }

private:
    Getter getter_;
    Setter setter_;
    T start_{};
    T end_;
    bool hasFrom_ = false;
    bool relative_ = false;
};

// The offset of a punch at progress t: `lobes` swings that die away linearly, the ones against the punch
// direction scaled by elasticity (0: only between the start and the punch; 1: as far to the other side).
inline float PunchWave(float t, int lobes, float elasticity) {
    if (t <= 0.0f || t >= 1.0f) return 0.0f;
    float s = std::sin(std::numbers::pi_v<float> * static_cast<float>(lobes) * t);
    if (s < 0.0f) s *= std::clamp(elasticity, 0.0f, 1.0f);
    return s * (1.0f - t);
}

// Pushes a value by `punch` and lets it swing back to where it started (`apply(start, offset)` sets it).
template <typename T>
class PunchDriver final : public TweenDriver {
public:
    using Getter = std::function<T()>;
    using Applier = std::function<void(const T& start, const glm::vec3& offset)>;

    PunchDriver(Getter getter, Applier apply, glm::vec3 punch, int lobes, float elasticity)
        : getter_(std::move(getter)),
          apply_(std::move(apply)),
          punch_(punch),
          lobes_(std::max(lobes, 1)),
          elasticity_(elasticity) {}

    void Begin() override { start_ = getter_(); }
    void Apply(float eased) override { apply_(start_, punch_ * PunchWave(eased, lobes_, elasticity_)); }

private:
    Getter getter_;
    Applier apply_;
    glm::vec3 punch_;
    int lobes_;
    float elasticity_;
    T start_{};
};

}  // namespace engine
