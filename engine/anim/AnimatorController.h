#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/assets/DataAsset.h"

namespace engine {

enum class AnimatorParameterType { Bool, Int, Trigger };
std::span<const std::pair<const char*, AnimatorParameterType>> EnumNames(AnimatorParameterType);

// If / IfNot test a bool or a trigger (a trigger is consumed by the transition it fires); the others
// compare an integer with the threshold.
enum class ConditionMode { If, IfNot, Equals, NotEqual, Greater, Less };
std::span<const std::pair<const char*, ConditionMode>> EnumNames(ConditionMode);

struct AnimatorParameter {
    static constexpr const char* kTypeName = "AnimatorParameter";
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    bool defaultBool = false;
    int defaultInt = 0;
    static void DeclareFields(FieldList<AnimatorParameter>& f);
};

struct AnimatorCondition {
    static constexpr const char* kTypeName = "AnimatorCondition";
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    int threshold = 0;
    static void DeclareFields(FieldList<AnimatorCondition>& f);
};

// Leaves a state when every condition holds and, with hasExitTime, once the state has played to
// exitTime (a share of its clip: 1 = its end; on a looping clip a share below 1 matches in every loop),
// blending into `to` over `duration` seconds. A transition needs a condition or an exit time.
struct AnimatorTransition {
    static constexpr const char* kTypeName = "AnimatorTransition";
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    float duration = 0.1f;
    // Any-state transitions only: may fire while already in `to` (restarting it).
    bool canTransitionToSelf = false;
    static void DeclareFields(FieldList<AnimatorTransition>& f);
};

struct AnimatorState {
    static constexpr const char* kTypeName = "AnimatorState";
    std::string name;
    std::string clip;  // a clip of the controller; "" = this state poses nothing
    float speed = 1.0f;
    std::vector<AnimatorTransition> transitions;
    static void DeclareFields(FieldList<AnimatorState>& f);
};

// One state machine. Layers apply in order over the ones before, each by its weight (layer 0 always 1)
// and only on the bones of its mask (empty: every bone). anyStateTransitions are tried before the
// current state's own, in the order listed; the first that holds fires.
struct AnimatorLayer {
    static constexpr const char* kTypeName = "AnimatorLayer";
    std::string name;
    float weight = 1.0f;
    std::vector<std::string> mask;
    std::string defaultState;  // "" = the first state
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyStateTransitions;
    static void DeclareFields(FieldList<AnimatorLayer>& f);
};

// Parameters, clips and layers together, checked as one when read: every name a state, transition,
// condition or mask uses must exist and fit, and clip keys must be in order.
struct AnimatorMachine {
    static constexpr const char* kTypeName = "AnimatorMachine";
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimationClip> clips;
    std::vector<AnimatorLayer> layers;
    static void DeclareFields(FieldList<AnimatorMachine>& f);

    const AnimatorParameter* FindParameter(std::string_view name) const;
    const AnimationClip* FindClip(std::string_view name) const;
    // Every problem as "/json/pointer: message" (relative to the machine), empty when sound.
    std::vector<std::string> Problems() const;
};

// A character's animation set, shared by every Animator that refers to it. A data asset file:
// {"type": "AnimatorController", "fields": {"machine": {"parameters": [...], "clips": [...],
// "layers": [...]}}}; problems are reported when it loads, like any other bad value.
class AnimatorController : public DataAsset {
    ENGINE_TYPE(AnimatorController, DataAsset)

public:
    AnimatorMachine machine;
    static void DeclareFields(FieldList<AnimatorController>& f);
};

}  // namespace engine
