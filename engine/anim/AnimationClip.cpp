/*
 * Turns keyframes into a pose value at a given time, and a state's running time into clip time.
 * Both tracks sample through SampleKeys and differ in the mixing function and in the value an
 * empty track gives. Sampling does not wrap, so the time has to go through LocalTime first for a
 * clip to loop.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldCodec.h"

namespace engine {

void RotationTrack::DeclareFields(FieldList<RotationTrack>& f) {
    f("bone", &RotationTrack::bone)("times", &RotationTrack::times)("values", &RotationTrack::values);
}

void PositionTrack::DeclareFields(FieldList<PositionTrack>& f) {
    f("bone", &PositionTrack::bone)("times", &PositionTrack::times)("values", &PositionTrack::values);
}

void AnimationClip::DeclareFields(FieldList<AnimationClip>& f) {
    f("name", &AnimationClip::name)("length", &AnimationClip::length)("loop", &AnimationClip::loop)(
        "rotations", &AnimationClip::rotations)("positions", &AnimationClip::positions);
}

namespace {

// The key before `time` and the share of the way to the next one.
template <typename V>
V SampleKeys(const std::vector<float>& times, const std::vector<V>& values, float time,
             V (*mix)(const V&, const V&, float), const V& none) {
    // With lists of unequal length the surplus entries are ignored instead of read out of bounds.
    const size_t count = std::min(times.size(), values.size());
    if (count == 0) return none;
    if (time <= times[0] || count == 1) return values[0];
    if (time >= times[count - 1]) return values[count - 1];
    const auto end = times.begin() + static_cast<std::ptrdiff_t>(count);
    // The checks above leave a time strictly between the first and last key, so both neighbours
    // exist. For keys at 0, 0.5 and 1 and a time of 0.6, next is 2 and the share is 0.2.
    const auto next = static_cast<size_t>(std::upper_bound(times.begin(), end, time) - times.begin());
    const size_t prev = next - 1;
    const float span = times[next] - times[prev];
    const float share = span > 0 ? (time - times[prev]) / span : 1.0f;
    return mix(values[prev], values[next], share);
}

glm::quat MixRotation(const glm::quat& a, const glm::quat& b, float t) {
    return glm::slerp(a, b, t);
}
glm::vec3 MixPosition(const glm::vec3& a, const glm::vec3& b, float t) {
    return a + (b - a) * t;
}

}  // namespace

glm::quat RotationTrack::Sample(float time) const {
    return SampleKeys<glm::quat>(times, values, time, &MixRotation, glm::quat(1, 0, 0, 0));
}

glm::vec3 PositionTrack::Sample(float time) const {
    return SampleKeys<glm::vec3>(times, values, time, &MixPosition, glm::vec3(0.0f));
}

float AnimationClip::LocalTime(float stateTime) const {
    if (length <= 0) return 0;
    if (!loop) return std::min(stateTime, length);
    // Negative time counts as 0. At 2.5 s a looping clip of 1 s samples 0.5.
    return std::fmod(std::max(stateTime, 0.0f), length);
}

}  // namespace engine
