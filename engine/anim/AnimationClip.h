#pragma once

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/TypeInfo.h"

namespace engine {

// Keyframes of one bone's local rotation (Euler degrees in files) or local position. Times are seconds
// from the clip's start, ascending, one value per time. Between keys the value is interpolated (slerp for
// rotations), before the first key it is the first value, after the last the last.
struct RotationTrack {
    static constexpr const char* kTypeName = "RotationTrack";
    std::string bone;
    std::vector<float> times;
    std::vector<glm::quat> values;
    static void DeclareFields(FieldList<RotationTrack>& f);
    glm::quat Sample(float time) const;
};

struct PositionTrack {
    static constexpr const char* kTypeName = "PositionTrack";
    std::string bone;
    std::vector<float> times;
    std::vector<glm::vec3> values;
    static void DeclareFields(FieldList<PositionTrack>& f);
    glm::vec3 Sample(float time) const;
};

// A keyframed pose sequence for the named bones (child transforms) of a character; bones it has no track
// for are left to other layers and states. A one-key clip is a still pose (aim, throw). Looping clips
// wrap their time at `length`; others hold their last pose.
struct AnimationClip {
    static constexpr const char* kTypeName = "AnimationClip";
    std::string name;
    float length = 1.0f;
    bool loop = false;
    std::vector<RotationTrack> rotations;
    std::vector<PositionTrack> positions;
    static void DeclareFields(FieldList<AnimationClip>& f);
    // Seconds since the clip started to the time to sample.
    float LocalTime(float stateTime) const;
};

}  // namespace engine
