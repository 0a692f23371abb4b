#pragma once

#include <functional>
#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

class Component;
class GameObject;
class Transform;

// Fast: the shortest way to the target orientation. Beyond360: through the Euler angles, so (0, 0, 720)
// spins twice.
enum class RotateMode { Fast, Beyond360 };

// The typed ways to start a tween. Each returns the handle for chaining (SetEase, SetDelay, SetLoops,
// From, OnComplete...), targets what it animates (for Kill/Complete) and links the object it belongs to,
// so a tween whose object is destroyed stops silently. Durations are in seconds of scaled game time; the
// ease is kDefaultEase (out-quad) unless set. Interface tweens are in ui/UiTweens.h.
namespace Tweens {

TweenSystem& System(World& world);

// Any value through a getter and a setter; link it (SetLink) when the setter touches an object.
template <typename T>
Tween To(World& world, std::function<T()> getter, std::function<void(const T&)> setter, T end,
         float duration) {
    return System(world).Add(std::make_unique<ValueDriver<T>>(std::move(getter), std::move(setter), end),
                             duration);
}

// A colour reached through a getter and a setter, e.g. a material's named colour property; Fade moves only
// the alpha and keeps reading the colour's other channels live.
Tween Color(World& world, std::function<engine::Color()> getter,
            std::function<void(const engine::Color&)> setter, engine::Color end, float duration);
Tween Fade(World& world, std::function<engine::Color()> getter,
           std::function<void(const engine::Color&)> setter, float alpha, float duration);

Tween Move(Transform& transform, glm::vec3 to, float duration);
Tween MoveX(Transform& transform, float to, float duration);
Tween MoveY(Transform& transform, float to, float duration);
Tween MoveZ(Transform& transform, float to, float duration);
Tween LocalMove(Transform& transform, glm::vec3 to, float duration);
Tween LocalMoveX(Transform& transform, float to, float duration);
Tween LocalMoveY(Transform& transform, float to, float duration);
Tween LocalMoveZ(Transform& transform, float to, float duration);
// Local scale.
Tween Scale(Transform& transform, glm::vec3 to, float duration);
Tween Scale(Transform& transform, float to, float duration);
// Euler degrees, to the world (Rotate) or local (LocalRotate) orientation.
Tween Rotate(Transform& transform, glm::vec3 eulerDegrees, float duration,
             RotateMode mode = RotateMode::Fast);
Tween LocalRotate(Transform& transform, glm::vec3 eulerDegrees, float duration,
                  RotateMode mode = RotateMode::Fast);

// Pushes the value by `punch` and swings it back to where it started, ending exactly there. vibrato:
// swings per second (at least one swing in all); elasticity 0..1: how far the swings go past the start,
// as a share of the punch (0: never past it). The offset at progress t is
//     punch * (1 - t) * s,  s = sin(pi * lobes * t), s scaled by elasticity where negative,
// with lobes = max(1, round(vibrato * duration)). Linear time unless an ease is set.
Tween PunchScale(Transform& transform, glm::vec3 punch, float duration, int vibrato = 10,
                 float elasticity = 1.0f);
Tween PunchPosition(Transform& transform, glm::vec3 punch, float duration, int vibrato = 10,
                    float elasticity = 1.0f);
// Local rotation, the punch in Euler degrees applied in the object's own frame.
Tween PunchRotation(Transform& transform, glm::vec3 punchDegrees, float duration, int vibrato = 10,
                    float elasticity = 1.0f);
int PunchLobes(float duration, int vibrato);

Sequence NewSequence(World& world);

// The Kill / Complete of TweenSystem for what a helper targeted: a transform, or a component (interface
// helpers target the component they animate).
int Kill(const Transform& target, bool complete = false);
int Kill(const Component& target, bool complete = false);
int Complete(const Transform& target, bool withCallbacks = false);
int Complete(const Component& target, bool withCallbacks = false);
bool IsTweening(const Transform& target);
bool IsTweening(const Component& target);

// What helpers use as the target of what they animate, for tweens made by hand (SetTarget).
inline const void* TargetOf(const Transform& transform) {
    return &transform;
}
const void* TargetOf(const Component& component);

}  // namespace Tweens
}  // namespace engine
