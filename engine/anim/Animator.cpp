/*
 * Runs a controller's layered state machine and writes the resulting pose to child transforms.
 * Initialise sets parameters and starting states from the controller, then Rebind ties clip tracks
 * to bones. Step advances the layers first, then samples their clips, mixes them in layer order
 * over the rest pose and writes the bones. Setters only store values that transitions read on the
 * next Step, whereas Play and CrossFade change a layer at once; both routes end in Enter. Values,
 * layers and clip bindings match the machine's lists by index, so those lists must keep their
 * order and storage while bound.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/TypeDefinition.h"
#include "engine/core/World.h"

namespace engine {

ENGINE_DEFINE_TYPE(Animator)

namespace {

const std::string kNoState;

// Frame deltas summed in floats fall a hair short of round times: ten frames of 0.02 s end a 0.2 s blend.
constexpr float kTimeSlack = 1e-5f;

// Searches depth first: a child is tested, then everything below it, then its next sibling, and
// the first match wins. The root itself is not tested. A name with a slash is handed to
// Transform::Find as a path, which can tell apart bones that share a name.
Transform* FindBone(Transform& root, std::string_view name) {
    if (name.find('/') != std::string_view::npos) return root.Find(name);
    for (Transform* child : root.Children()) {
        if (child->gameObject().Name() == name) return child;
        if (Transform* below = FindBone(*child, name)) return below;
    }
    return nullptr;
}

// The result is above zero, so callers may divide by it. A state with no clip, an unknown clip or
// a clip without length counts as one second long, so its exit times read as seconds.
float ClipLength(const AnimatorMachine& machine, const AnimatorState& state) {
    const AnimationClip* clip = state.clip.empty() ? nullptr : machine.FindClip(state.clip);
    return clip && clip->length > 0 ? clip->length : 1.0f;
}

bool Loops(const AnimatorMachine& machine, const AnimatorState& state) {
    const AnimationClip* clip = state.clip.empty() ? nullptr : machine.FindClip(state.clip);
    return clip && clip->loop;
}

}  // namespace

void Animator::DeclareFields(FieldList<Animator>& f) {
    f("controller", &Animator::controller_);
}

Animator::Animator() = default;
Animator::~Animator() = default;

// Only the flags are cleared. Old rotations and positions may remain, so a value may be read only
// where its flag is set.
void Animator::Sample::Reset(size_t bones) {
    hasRotation.assign(bones, 0);
    hasPosition.assign(bones, 0);
    rotation.resize(bones);
    position.resize(bones);
}

void Animator::Awake() {
    Initialise();
}

void Animator::OnEnable() {
    world().Service<AnimationSystem>().Add(*this);
}

void Animator::OnDisable() {
    if (auto* system = world().FindService<AnimationSystem>()) system->Remove(*this);
}

// Starts over even when the same controller is passed: parameters return to their defaults, layers
// to their first states, and the rest pose is taken anew.
void Animator::SetController(AnimatorController* controller) {
    controller_.Reset(controller);
    Initialise();
}

const AnimatorMachine* Animator::Machine() const {
    const AnimatorController* c = controller_.Get();
    return c ? &c->machine : nullptr;
}

// Logs a given text once per animator, since a wrong name used each frame would otherwise repeat
// its warning each frame. The list survives a change of controller.
void Animator::Warn(std::string message) const {
    if (std::find(warned_.begin(), warned_.end(), message) != warned_.end()) return;
    Log::Warning("Animator '{}': {}", gameObject().Name(), message);
    warned_.push_back(std::move(message));
}

void Animator::Initialise() {
    // Remembered even when null, so that Step can tell when the reference points to something else
    // and initialise again.
    initialisedFor_ = controller_.Get();
    values_.clear();
    layers_.clear();
    const AnimatorMachine* machine = Machine();
    if (!machine) {
        bones_.clear();
        clips_.clear();
        return;
    }
    for (const AnimatorParameter& p : machine->parameters) {
        // The order must match machine->parameters, because values are found by parameter index.
        // Only a Bool takes its default flag; a trigger starts unset whatever the data says.
        values_.push_back({p.type, p.type == AnimatorParameterType::Bool && p.defaultBool, p.defaultInt});
    }
    for (size_t i = 0; i < machine->layers.size(); ++i) {
        const AnimatorLayer& def = machine->layers[i];
        LayerState layer;
        layer.weight = i == 0 ? 1.0f : std::clamp(def.weight, 0.0f, 1.0f);
        // FindState reads the machine and not layers_, so it works while that list is still being
        // filled. An unknown default state falls back to index 0, which is also what a layer
        // without states gets; code that uses the index must check for an empty state list first.
        const int initial = def.defaultState.empty() ? 0 : FindState(static_cast<int>(i), def.defaultState);
        layer.state = std::max(initial, 0);
        layers_.push_back(std::move(layer));
    }
    Rebind();
}

// Resolves bone names to indices once, so that stepping needs no search for bones. The rest pose
// is whatever the transforms hold at this moment, and bones go back to it when no clip moves them.
void Animator::Rebind() {
    const AnimatorMachine* machine = Machine();
    bones_.clear();
    clips_.clear();
    if (!machine) return;
    std::vector<std::string> names;
    // `names` and `bones_` grow together. A bone that is not found still takes a slot, so later
    // tracks with that name get -1 without another search of the hierarchy, and a track that gets
    // -1 is left unbound.
    auto boneIndex = [&](const std::string& name) -> int {
        for (size_t i = 0; i < names.size(); ++i) {
            if (names[i] == name) return bones_[i].object ? static_cast<int>(i) : -1;
        }
        names.push_back(name);
        Bone bone;
        if (Transform* t = FindBone(transform(), name)) {
            bone.object.Reset(&t->gameObject());
            bone.restPosition = t->LocalPosition();
            bone.restRotation = t->LocalRotation();
        } else {
            Warn("no bone \"" + name + "\" below it");
        }
        bones_.push_back(bone);
        return bones_.back().object ? static_cast<int>(bones_.size() - 1) : -1;
    };
    for (const AnimationClip& clip : machine->clips) {
        ClipBinding binding;
        binding.clip = &clip;
        for (size_t i = 0; i < clip.rotations.size(); ++i) {
            if (const int b = boneIndex(clip.rotations[i].bone); b >= 0)
                binding.rotations.push_back({b, static_cast<int>(i)});
        }
        for (size_t i = 0; i < clip.positions.size(); ++i) {
            if (const int b = boneIndex(clip.positions[i].bone); b >= 0)
                binding.positions.push_back({b, static_cast<int>(i)});
        }
        clips_.push_back(std::move(binding));
    }
    for (size_t i = 0; i < layers_.size() && i < machine->layers.size(); ++i) {
        const AnimatorLayer& def = machine->layers[i];
        LayerState& layer = layers_[i];
        // An empty mask lets the layer move all bones. Otherwise names are compared as written in
        // the tracks: with bones Hips, Chest, Head, ArmL, ArmR and the mask Chest, ArmL, ArmR the
        // flags are 0, 1, 0, 1, 1. A mask name that no track uses has no effect.
        layer.inMask.assign(bones_.size(), def.mask.empty());
        for (const std::string& name : def.mask) {
            for (size_t b = 0; b < names.size(); ++b) {
                if (names[b] == name) layer.inMask[b] = true;
            }
        }
    }
    // The per-bone arrays must all have the size of bones_, since Step indexes them without
    // checks. Clearing the touched flags also drops what the previous binding moved.
    const size_t count = bones_.size();
    first_.Reset(count);
    second_.Reset(count);
    rotations_.resize(count);
    positions_.resize(count);
    touchedRotation_.assign(count, 0);
    touchedPosition_.assign(count, 0);
    touchedBeforeRotation_.assign(count, 0);
    touchedBeforePosition_.assign(count, 0);
}

// Returns an index that is valid in values_, or -1 after a warning. Without a controller it
// returns -1 silently, so setters do nothing and getters give false or 0. A trigger can be read
// with GetBool but not written with SetBool.
int Animator::FindParameter(std::string_view name, AnimatorParameterType type, const char* use) const {
    const AnimatorMachine* machine = Machine();
    if (!machine) return -1;
    for (size_t i = 0; i < machine->parameters.size(); ++i) {
        const AnimatorParameter& p = machine->parameters[i];
        if (p.name != name) continue;
        const bool fits = type == p.type ||
                          (type == AnimatorParameterType::Bool && p.type == AnimatorParameterType::Trigger &&
                           std::string_view(use) == "GetBool");
        if (!fits) {
            Warn(fmt::format("{}(\"{}\"): the parameter is of another kind", use, name));
            return -1;
        }
        // A parameter added to the machine after Initialise has no value yet and is treated as
        // absent.
        return i < values_.size() ? static_cast<int>(i) : -1;
    }
    Warn(fmt::format("{}(\"{}\"): no such parameter", use, name));
    return -1;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (const int i = FindParameter(name, AnimatorParameterType::Bool, "SetBool"); i >= 0)
        values_[static_cast<size_t>(i)].flag = value;
}

bool Animator::GetBool(std::string_view name) const {
    const int i = FindParameter(name, AnimatorParameterType::Bool, "GetBool");
    return i >= 0 && values_[static_cast<size_t>(i)].flag;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (const int i = FindParameter(name, AnimatorParameterType::Int, "SetInteger"); i >= 0)
        values_[static_cast<size_t>(i)].number = value;
}

int Animator::GetInteger(std::string_view name) const {
    const int i = FindParameter(name, AnimatorParameterType::Int, "GetInteger");
    return i >= 0 ? values_[static_cast<size_t>(i)].number : 0;
}

// The flag stays set until a transition that has a condition on it fires, or until ResetTrigger,
// so a trigger set during a blend waits for the blend to end.
void Animator::SetTrigger(std::string_view name) {
    if (const int i = FindParameter(name, AnimatorParameterType::Trigger, "SetTrigger"); i >= 0)
        values_[static_cast<size_t>(i)].flag = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (const int i = FindParameter(name, AnimatorParameterType::Trigger, "ResetTrigger"); i >= 0)
        values_[static_cast<size_t>(i)].flag = false;
}

bool Animator::HasParameter(std::string_view name) const {
    const AnimatorMachine* machine = Machine();
    return machine && machine->FindParameter(name);
}

int Animator::GetLayerIndex(std::string_view name) const {
    const AnimatorMachine* machine = Machine();
    if (!machine) return -1;
    for (size_t i = 0; i < machine->layers.size(); ++i) {
        if (machine->layers[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

float Animator::GetLayerWeight(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return 0.0f;
    return layers_[static_cast<size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer < 0 || layer >= LayerCount()) {
        Warn(fmt::format("SetLayerWeight({}): no such layer", layer));
        return;
    }
    // The base layer keeps full weight, so the request is dropped without a warning.
    if (layer == 0) return;
    layers_[static_cast<size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

// During a blend this is still the state being left; the name changes when the blend completes.
// The reference points into the controller's data, or to a static empty string when there is no
// such state.
const std::string& Animator::CurrentStateName(int layer) const {
    const AnimatorMachine* machine = Machine();
    if (!machine || layer < 0 || layer >= LayerCount()) return kNoState;
    const auto& states = machine->layers[static_cast<size_t>(layer)].states;
    const int state = layers_[static_cast<size_t>(layer)].state;
    return state >= 0 && static_cast<size_t>(state) < states.size() ? states[static_cast<size_t>(state)].name
                                                                    : kNoState;
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < LayerCount() && layers_[static_cast<size_t>(layer)].next >= 0;
}

// Counts loops as well: 2.5 s into a looping clip of 1 s gives 2.5. During a blend it belongs to
// the state being left.
float Animator::NormalizedTime(int layer) const {
    const AnimatorMachine* machine = Machine();
    if (!machine || layer < 0 || layer >= LayerCount()) return 0.0f;
    const LayerState& l = layers_[static_cast<size_t>(layer)];
    const auto& states = machine->layers[static_cast<size_t>(layer)].states;
    if (states.empty()) return 0.0f;
    return l.time / ClipLength(*machine, states[static_cast<size_t>(l.state)]);
}

int Animator::FindState(int layer, std::string_view name) const {
    const AnimatorMachine* machine = Machine();
    if (!machine || layer < 0 || static_cast<size_t>(layer) >= machine->layers.size()) return -1;
    const auto& states = machine->layers[static_cast<size_t>(layer)].states;
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

void Animator::Play(std::string_view state, int layer) {
    CrossFade(state, 0.0f, layer);
}

void Animator::CrossFade(std::string_view state, float duration, int layer) {
    const int target = FindState(layer, state);
    if (target < 0 || layer >= LayerCount()) {
        Warn(fmt::format("no state \"{}\" in layer {}", state, layer));
        return;
    }
    Enter(layers_[static_cast<size_t>(layer)], target, duration);
}

// With no duration the switch is immediate and cancels a running blend. Otherwise the current
// state goes on playing while the target starts from time 0. A call during a blend replaces the
// target and restarts the blend from layer.state, not from the mixed pose.
void Animator::Enter(LayerState& layer, int target, float blendDuration) {
    if (blendDuration <= 0) {
        layer.state = target;
        layer.time = 0;
        layer.next = -1;
        return;
    }
    layer.next = target;
    layer.nextTime = 0;
    layer.blendTime = 0;
    layer.blendDuration = blendDuration;
}

// All conditions must hold, and then the exit time if there is one; with neither, the transition
// holds at once. `before` is the normalized time ahead of this step's advance, needed to see
// whether the exit point was passed during the step. A condition on an unknown parameter blocks
// the transition.
bool Animator::TransitionHolds(const AnimatorMachine& machine, const AnimatorTransition& t,
                               const LayerState& layer, float before) const {
    for (const AnimatorCondition& c : t.conditions) {
        const AnimatorParameter* p = machine.FindParameter(c.parameter);
        if (!p) return false;
        // FindParameter returns a pointer into machine.parameters, so the subtraction gives its
        // index, which is also the index in values_.
        const Value& v = values_[static_cast<size_t>(p - machine.parameters.data())];
        bool holds = false;
        switch (c.mode) {
            case ConditionMode::If:
                holds = v.flag;
                break;
            case ConditionMode::IfNot:
                holds = !v.flag;
                break;
            case ConditionMode::Equals:
                holds = v.number == c.threshold;
                break;
            case ConditionMode::NotEqual:
                holds = v.number != c.threshold;
                break;
            case ConditionMode::Greater:
                holds = v.number > c.threshold;
                break;
            case ConditionMode::Less:
                holds = v.number < c.threshold;
                break;
        }
        if (!holds) return false;
    }
    if (!t.hasExitTime) return true;
    // The layer number comes from the address, so `layer` has to be an element of layers_ and not
    // a copy.
    const AnimatorState& state =
        machine.layers[static_cast<size_t>(&layer - layers_.data())].states[static_cast<size_t>(layer.state)];
    const float now = layer.time / ClipLength(machine, state);
    if (Loops(machine, state) && t.exitTime < 1.0f) {
        // Matches once per loop, as the play position passes that share of the clip.
        return std::floor(now - t.exitTime) > std::floor(before - t.exitTime);
    }
    // Time runs on past the clip's end, so once reached this stays true and the transition can
    // still fire when its conditions come to hold later. For a looping clip an exit time of 2
    // means after two full loops.
    return now + kTimeSlack >= t.exitTime;
}

// Uses up the triggers only when the transition is really taken; one whose other conditions fail
// leaves them set. Values are shared by all layers and layers advance in order, so the first layer
// to fire on a trigger takes it from those after it.
void Animator::Fire(const AnimatorMachine& machine, LayerState& layer, const AnimatorTransition& t,
                    int target) {
    for (const AnimatorCondition& c : t.conditions) {
        const AnimatorParameter* p = machine.FindParameter(c.parameter);
        if (p && p->type == AnimatorParameterType::Trigger)
            values_[static_cast<size_t>(p - machine.parameters.data())].flag = false;
    }
    Enter(layer, target, t.duration);
}

void Animator::Advance(const AnimatorMachine& machine, int layerIndex, float deltaTime) {
    const AnimatorLayer& def = machine.layers[static_cast<size_t>(layerIndex)];
    LayerState& layer = layers_[static_cast<size_t>(layerIndex)];
    if (def.states.empty()) return;
    const AnimatorState& state = def.states[static_cast<size_t>(layer.state)];
    // Must be read ahead of the time update below, or the exit point would never appear to be
    // crossed.
    const float before = layer.time / ClipLength(machine, state);
    layer.time += deltaTime * state.speed;
    if (layer.next >= 0) {
        layer.nextTime += deltaTime * def.states[static_cast<size_t>(layer.next)].speed;
        layer.blendTime += deltaTime;
        // The new state takes over the time it gathered during the blend, so its motion continues
        // without a jump.
        if (layer.blendTime + kTimeSlack >= layer.blendDuration) {
            layer.state = layer.next;
            layer.time = layer.nextTime;
            layer.next = -1;
        }
        // Transitions are not examined while a blend runs, nor on the step that ends it. Only Play
        // or CrossFade can interrupt one.
        return;
    }
    // These are tried ahead of the state's own transitions, and within a list the first that holds
    // wins, so order is priority. A target equal to the current state is skipped unless allowed,
    // as a condition that stays true would otherwise restart the state again and again.
    for (const AnimatorTransition& t : def.anyStateTransitions) {
        const int target = FindState(layerIndex, t.to);
        if (target < 0 || (target == layer.state && !t.canTransitionToSelf)) continue;
        if (TransitionHolds(machine, t, layer, before)) {
            Fire(machine, layer, t, target);
            return;
        }
    }
    for (const AnimatorTransition& t : state.transitions) {
        const int target = FindState(layerIndex, t.to);
        if (target >= 0 && TransitionHolds(machine, t, layer, before)) {
            Fire(machine, layer, t, target);
            return;
        }
    }
}

void Animator::SampleState(const AnimatorMachine& machine, int layerIndex, int state, float time,
                           Sample& out) const {
    // The buffers are reused across layers, so flags of the previous sample must go before this
    // clip's tracks set theirs. A state without a clip leaves them all clear and moves no bone.
    std::fill(out.hasRotation.begin(), out.hasRotation.end(), 0);
    std::fill(out.hasPosition.begin(), out.hasPosition.end(), 0);
    const AnimatorState& def =
        machine.layers[static_cast<size_t>(layerIndex)].states[static_cast<size_t>(state)];
    if (def.clip.empty()) return;
    const AnimationClip* clip = machine.FindClip(def.clip);
    if (!clip) return;
    // clips_ was filled in the order of machine.clips, so the clip's position there finds its
    // binding.
    const ClipBinding& binding = clips_[static_cast<size_t>(clip - machine.clips.data())];
    const float local = clip->LocalTime(time);
    for (const Track& t : binding.rotations) {
        const auto b = static_cast<size_t>(t.bone);
        out.rotation[b] = clip->rotations[static_cast<size_t>(t.index)].Sample(local);
        out.hasRotation[b] = 1;
    }
    for (const Track& t : binding.positions) {
        const auto b = static_cast<size_t>(t.bone);
        out.position[b] = clip->positions[static_cast<size_t>(t.index)].Sample(local);
        out.hasPosition[b] = 1;
    }
}

void Animator::Step(float deltaTime) {
    // Catches a controller that changed without a call to SetController, such as through the
    // declared field.
    if (controller_.Get() != initialisedFor_) Initialise();
    const AnimatorMachine* machine = Machine();
    if (!machine || layers_.empty()) return;
    // All layers advance before any is sampled, so the pose reflects this frame's states.
    for (int i = 0; i < LayerCount(); ++i) Advance(*machine, i, deltaTime);

    const size_t count = bones_.size();
    // The pose is rebuilt from rest each step; mixing into the last result would let partial
    // weights add up from frame to frame.
    for (size_t b = 0; b < count; ++b) {
        rotations_[b] = bones_[b].restRotation;
        positions_[b] = bones_[b].restPosition;
    }
    // Bones animated last frame and no longer go back to their bound pose.
    std::swap(touchedRotation_, touchedBeforeRotation_);
    std::swap(touchedPosition_, touchedBeforePosition_);
    // The swap has put last frame's flags into the Before arrays, so these can be cleared and
    // filled for this frame.
    std::fill(touchedRotation_.begin(), touchedRotation_.end(), 0);
    std::fill(touchedPosition_.begin(), touchedPosition_.end(), 0);

    for (int i = 0; i < LayerCount(); ++i) {
        const LayerState& layer = layers_[static_cast<size_t>(i)];
        const float weight = i == 0 ? 1.0f : layer.weight;
        if (weight <= 0.0f || machine->layers[static_cast<size_t>(i)].states.empty()) continue;
        SampleState(*machine, i, layer.state, layer.time, first_);
        const bool blending = layer.next >= 0;
        const float share = blending && layer.blendDuration > 0
                                ? std::clamp(layer.blendTime / layer.blendDuration, 0.0f, 1.0f)
                                : 0.0f;
        if (blending) SampleState(*machine, i, layer.next, layer.nextTime, second_);
        for (size_t b = 0; b < count; ++b) {
            if (!layer.inMask[b]) continue;
            const bool rotA = first_.hasRotation[b] != 0, rotB = blending && second_.hasRotation[b] != 0;
            if (rotA || rotB) {
                // When just one of the two states animates the bone, the other side is the pose
                // built so far by lower layers, or rest on the base layer. The bone then eases in
                // or out instead of jumping.
                const glm::quat from = rotA ? first_.rotation[b] : rotations_[b];
                const glm::quat to = rotB ? second_.rotation[b] : rotations_[b];
                const glm::quat pose = blending ? glm::slerp(from, to, share) : from;
                // A layer replaces what lies below in proportion to its weight; it does not add to
                // it. At full weight the slerp is skipped.
                rotations_[b] = weight >= 1.0f ? pose : glm::slerp(rotations_[b], pose, weight);
                touchedRotation_[b] = 1;
            }
            const bool posA = first_.hasPosition[b] != 0, posB = blending && second_.hasPosition[b] != 0;
            if (posA || posB) {
                const glm::vec3 from = posA ? first_.position[b] : positions_[b];
                const glm::vec3 to = posB ? second_.position[b] : positions_[b];
                const glm::vec3 pose = blending ? from + (to - from) * share : from;
                // With the pose so far at 0, a first state at 4, a second without a track and a
                // share of 0.25, the blend gives 3. A layer weight of 0.5 then moves the bone to
                // 1.5.
                positions_[b] += (pose - positions_[b]) * weight;
                touchedPosition_[b] = 1;
            }
        }
    }

    // Writes only bones moved in this frame or the last. Other transforms are left alone, so a
    // value set elsewhere on a bone that no clip moves is kept.
    for (size_t b = 0; b < count; ++b) {
        GameObject* bone = bones_[b].object.Get();
        // Bones that were not found have a slot but no object.
        if (!bone) continue;
        if (touchedRotation_[b] || touchedBeforeRotation_[b])
            bone->transform().SetLocalRotation(rotations_[b]);
        if (touchedPosition_[b] || touchedBeforePosition_[b])
            bone->transform().SetLocalPosition(positions_[b]);
    }
}

}  // namespace engine
