/*
 * Builds tweens from getter and setter pairs over a transform or a colour and hands them to the
 * world's TweenSystem, which steps them. The transform helpers all end in OnTransform, which gives
 * the tween its target and link. Their lambdas hold a plain Transform pointer, so the link is what
 * stops the tween once the object is destroyed. Colour tweens get neither here. Kill, Complete and
 * IsTweening later find tweens by comparing that same target address.
 */
#include "engine/tween/Tweens.h"

#include <cmath>

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine::Tweens {

TweenSystem& System(World& world) {
    return world.Service<TweenSystem>();
}

// A void pointer carries no type, and with multiple inheritance the same object can have different
// addresses through different bases. Going through Object gives one address per component,
// whichever class the caller holds it as.
const void* TargetOf(const Component& component) {
    return static_cast<const Object*>(&component);
}

namespace {

Tween OnTransform(Tween tween, Transform& transform) {
    return tween.SetTarget(TargetOf(transform)).SetLink(transform.gameObject());
}

// Callers name T themselves: it cannot be deduced from a lambda, which is not a std::function
// until converted.
template <typename T>
Tween TransformTween(Transform& transform, std::function<T()> getter, std::function<void(const T&)> setter,
                     T end, float duration) {
    return OnTransform(
        To<T>(transform.gameObject().world(), std::move(getter), std::move(setter), end, duration),
        transform);
}

// One axis of a vector property; the other axes are read live at every step.
Tween AxisTween(Transform& transform, bool world, int axis, float to, float duration) {
    Transform* t = &transform;
    auto get = [t, world, axis] { return (world ? t->Position() : t->LocalPosition())[axis]; };
    auto set = [t, world, axis](const float& v) {
        // Reads the whole vector again before each write, so a MoveX and a MoveY can run together
        // on one transform without undoing each other.
        glm::vec3 p = world ? t->Position() : t->LocalPosition();
        p[axis] = v;
        if (world)
            t->SetPosition(p);
        else
            t->SetLocalPosition(p);
    };
    return TransformTween<float>(transform, get, set, to, duration);
}

Tween RotateTween(Transform& transform, bool world, glm::vec3 euler, float duration, RotateMode mode) {
    Transform* t = &transform;
    // A quaternion holds an orientation, not a number of turns: (0, 0, 720) ends at the same
    // orientation as (0, 0, 0), so this branch cannot spin.
    if (mode == RotateMode::Fast) {
        auto get = [t, world] { return world ? t->Rotation() : t->LocalRotation(); };
        auto set = [t, world](const glm::quat& q) {
            if (world)
                t->SetRotation(q);
            else
                t->SetLocalRotation(q);
        };
        return TransformTween<glm::quat>(transform, get, set, QuatFromEulerDegrees(euler), duration);
    }
    // Interpolates the three angles as plain numbers, which keeps whole turns: from 0 to 720
    // passes through 360 on the way.
    auto get = [t, world] { return world ? t->EulerAngles() : t->LocalEulerAngles(); };
    auto set = [t, world](const glm::vec3& e) {
        if (world)
            t->SetEulerAngles(e);
        else
            t->SetLocalEulerAngles(e);
    };
    return TransformTween<glm::vec3>(transform, get, set, euler, duration);
}

template <typename T>
Tween Punch(Transform& transform, std::function<T()> getter,
            std::function<void(const T&, const glm::vec3&)> apply, glm::vec3 punch, float duration,
            int vibrato, float elasticity) {
    auto driver = std::make_unique<PunchDriver<T>>(std::move(getter), std::move(apply), punch,
                                                   PunchLobes(duration, vibrato), elasticity);
    // Linear replaces the default ease so that the swings last equally long. Out-quad would
    // already be at 0.75 of the progress at half time, crowding them into the start. A SetEase
    // chained by the caller still overrides it.
    return OnTransform(System(transform.gameObject().world()).Add(std::move(driver), duration), transform)
        .SetEase(Ease::Linear);
}

}  // namespace

// The type is written engine::Color because plain Color names this function inside the namespace.
// The caller chains SetTarget and SetLink if the tween should be found by Kill or end with an
// object.
Tween Color(World& world, std::function<engine::Color()> getter,
            std::function<void(const engine::Color&)> setter, engine::Color end, float duration) {
    return To<engine::Color>(world, std::move(getter), std::move(setter), end, duration);
}

Tween Fade(World& world, std::function<engine::Color()> getter,
           std::function<void(const engine::Color&)> setter, float alpha, float duration) {
    auto get = [getter] { return getter().a; };
    // Takes the colour afresh at each write and replaces only its alpha, so a change of red, green
    // or blue made meanwhile survives.
    auto set = [getter, setter](const float& a) { setter(getter().WithAlpha(a)); };
    return To<float>(world, get, set, alpha, duration);
}

Tween Move(Transform& transform, glm::vec3 to, float duration) {
    Transform* t = &transform;
    return TransformTween<glm::vec3>(
        transform, [t] { return t->Position(); }, [t](const glm::vec3& p) { t->SetPosition(p); }, to,
        duration);
}
Tween MoveX(Transform& transform, float to, float duration) {
    return AxisTween(transform, true, 0, to, duration);
}
Tween MoveY(Transform& transform, float to, float duration) {
    return AxisTween(transform, true, 1, to, duration);
}
Tween MoveZ(Transform& transform, float to, float duration) {
    return AxisTween(transform, true, 2, to, duration);
}

// Works in the parent's space, so the object still follows a moving parent, whereas Move writes
// world positions.
Tween LocalMove(Transform& transform, glm::vec3 to, float duration) {
    Transform* t = &transform;
    return TransformTween<glm::vec3>(
        transform, [t] { return t->LocalPosition(); }, [t](const glm::vec3& p) { t->SetLocalPosition(p); },
        to, duration);
}
Tween LocalMoveX(Transform& transform, float to, float duration) {
    return AxisTween(transform, false, 0, to, duration);
}
Tween LocalMoveY(Transform& transform, float to, float duration) {
    return AxisTween(transform, false, 1, to, duration);
}
Tween LocalMoveZ(Transform& transform, float to, float duration) {
    return AxisTween(transform, false, 2, to, duration);
}

Tween Scale(Transform& transform, glm::vec3 to, float duration) {
    Transform* t = &transform;
    return TransformTween<glm::vec3>(
        transform, [t] { return t->LocalScale(); }, [t](const glm::vec3& s) { t->SetLocalScale(s); }, to,
        duration);
}
// Sets the three axes to the same end value and does not keep proportions: (1, 2, 1) scaled to 3
// ends at (3, 3, 3).
Tween Scale(Transform& transform, float to, float duration) {
    return Scale(transform, glm::vec3(to), duration);
}

Tween Rotate(Transform& transform, glm::vec3 eulerDegrees, float duration, RotateMode mode) {
    return RotateTween(transform, true, eulerDegrees, duration, mode);
}
Tween LocalRotate(Transform& transform, glm::vec3 eulerDegrees, float duration, RotateMode mode) {
    return RotateTween(transform, false, eulerDegrees, duration, mode);
}

// Rounds to whole swings so that the sine is zero at the end: 0.25 s at 10 per second is 2.5,
// giving 3. The minimum of 1 matters for short punches, since 0.04 s rounds to 0 and would not
// move at all.
int PunchLobes(float duration, int vibrato) {
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(vibrato) * duration)));
}

// Writes start plus offset rather than adding to the current scale, so steps do not accumulate.
// With the defaults, 0.5 s gives 5 swings; a punch of 0.2 adds 0.18 at progress 0.1 and -0.14 at
// 0.3.
Tween PunchScale(Transform& transform, glm::vec3 punch, float duration, int vibrato, float elasticity) {
    Transform* t = &transform;
    return Punch<glm::vec3>(
        transform, [t] { return t->LocalScale(); },
        [t](const glm::vec3& start, const glm::vec3& offset) { t->SetLocalScale(start + offset); }, punch,
        duration, vibrato, elasticity);
}

Tween PunchPosition(Transform& transform, glm::vec3 punch, float duration, int vibrato, float elasticity) {
    Transform* t = &transform;
    return Punch<glm::vec3>(
        transform, [t] { return t->LocalPosition(); },
        [t](const glm::vec3& start, const glm::vec3& offset) { t->SetLocalPosition(start + offset); }, punch,
        duration, vibrato, elasticity);
}

Tween PunchRotation(Transform& transform, glm::vec3 punchDegrees, float duration, int vibrato,
                    float elasticity) {
    Transform* t = &transform;
    return Punch<glm::quat>(
        transform, [t] { return t->LocalRotation(); },
        [t](const glm::quat& start, const glm::vec3& offset) {
            // The offset stands on the right so that it turns about the object's own axes;
            // swapping the factors would turn it about the parent's.
            t->SetLocalRotation(start * QuatFromEulerDegrees(offset));
        },
        punchDegrees, duration, vibrato, elasticity);
}

Sequence NewSequence(World& world) {
    return System(world).NewSequence();
}

// Position, rotation and scale tweens of one transform share its target, so this stops them
// together: a playing MoveX and Scale count as 2.
int Kill(const Transform& target, bool complete) {
    return System(target.gameObject().world()).Kill(TargetOf(target), complete);
}
int Kill(const Component& target, bool complete) {
    return System(target.world()).Kill(TargetOf(target), complete);
}
int Complete(const Transform& target, bool withCallbacks) {
    return System(target.gameObject().world()).Complete(TargetOf(target), withCallbacks);
}
int Complete(const Component& target, bool withCallbacks) {
    return System(target.world()).Complete(TargetOf(target), withCallbacks);
}
bool IsTweening(const Transform& target) {
    return System(target.gameObject().world()).IsTweening(TargetOf(target));
}
bool IsTweening(const Component& target) {
    return System(target.world()).IsTweening(TargetOf(target));
}

}  // namespace engine::Tweens
