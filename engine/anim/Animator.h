#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

// Plays an AnimatorController on the bones of its object: child transforms found by name (a name with
// '/' is a path below the animator's object). Stepped once per frame in FramePhase::Animation (after
// Update, routines and tweens, before LateUpdate, so LateUpdate may still turn a bone), in scaled time.
//
// Each frame, for every layer: advance its state (and the one it blends into), then, unless a blend is
// under way, fire the first transition that holds (any-state ones first), consuming the triggers it tests;
// then the layers' poses are laid over each other: a layer's bones (its mask) move from what the layers
// below gave towards what its state gives by the layer's weight. A bone that no clip of the frame animates
// is left alone; one that a blend leaves behind goes back to the pose it had when the animator bound it.
//
// Parameters set by code take effect at the next step. Unknown names and wrong kinds are reported once
// each in the log and otherwise ignored.
class Animator : public Component {
    ENGINE_TYPE(Animator, Component)

public:
    Animator();
    ~Animator() override;

    AnimatorController* Controller() const { return controller_.Get(); }
    // Resets parameters, states and weights to the controller's defaults and binds the bones again.
    void SetController(AnimatorController* controller);

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool HasParameter(std::string_view name) const;

    int LayerCount() const { return static_cast<int>(layers_.size()); }
    // -1 when there is no layer of that name.
    int GetLayerIndex(std::string_view name) const;
    float GetLayerWeight(int layer) const;
    // Layer 0 always plays at full weight; the value is clamped to 0..1.
    void SetLayerWeight(int layer, float weight);

    // The state a layer is in (the one it is leaving while blending), or "".
    const std::string& CurrentStateName(int layer = 0) const;
    bool IsInState(std::string_view state, int layer = 0) const { return CurrentStateName(layer) == state; }
    bool IsInTransition(int layer = 0) const;
    // Seconds the current state has played, divided by its clip's length (1 for a state without a clip).
    float NormalizedTime(int layer = 0) const;
    // Jumps to a state at once, or blends into it over `duration` seconds.
    void Play(std::string_view state, int layer = 0);
    void CrossFade(std::string_view state, float duration, int layer = 0);
    // Looks the bones up again (after bones were added, renamed or reparented).
    void Rebind();

    // One step of `deltaTime` seconds; the Animation phase calls it.
    void Step(float deltaTime);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void DeclareFields(FieldList<Animator>& f);

private:
    struct Bone {
        Ref<GameObject> object;
        glm::vec3 restPosition{0.0f};
        glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    struct Track {
        int bone;
        int index;  // into the clip's rotations or positions
    };
    struct ClipBinding {
        const AnimationClip* clip = nullptr;
        std::vector<Track> rotations;
        std::vector<Track> positions;
    };
    struct LayerState {
        int state = 0;
        float time = 0;
        int next = -1;  // blending into this state
        float nextTime = 0;
        float blendTime = 0;
        float blendDuration = 0;
        float weight = 1;
        std::vector<bool> inMask;  // per bone
    };
    struct Value {
        AnimatorParameterType type;
        bool flag = false;
        int number = 0;
    };
    // One state's pose over the bound bones, reused from frame to frame.
    struct Sample {
        std::vector<char> hasRotation, hasPosition;
        std::vector<glm::quat> rotation;
        std::vector<glm::vec3> position;
        void Reset(size_t bones);
    };

    void Initialise();
    const AnimatorMachine* Machine() const;
    int FindParameter(std::string_view name, AnimatorParameterType type, const char* use) const;
    int FindState(int layer, std::string_view name) const;
    bool TransitionHolds(const AnimatorMachine& machine, const AnimatorTransition& t, const LayerState& layer,
                         float before) const;
    void Enter(LayerState& layer, int target, float blendDuration);
    void Fire(const AnimatorMachine& machine, LayerState& layer, const AnimatorTransition& t, int target);
    void Advance(const AnimatorMachine& machine, int layerIndex, float deltaTime);
    void SampleState(const AnimatorMachine& machine, int layerIndex, int state, float time,
                     Sample& out) const;
    void Warn(std::string message) const;

    Ref<AnimatorController> controller_;
    const AnimatorController* initialisedFor_ = nullptr;
    std::vector<Value> values_;
    std::vector<LayerState> layers_;
    std::vector<Bone> bones_;
    std::vector<ClipBinding> clips_;  // parallel to the machine's clips
    Sample first_, second_;
    std::vector<glm::quat> rotations_;
    std::vector<glm::vec3> positions_;
    std::vector<char> touchedRotation_, touchedPosition_;
    std::vector<char> touchedBeforeRotation_, touchedBeforePosition_;
    mutable std::vector<std::string> warned_;
};

}  // namespace engine
