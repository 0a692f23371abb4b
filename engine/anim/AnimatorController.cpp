/*
 * Maps an animator state machine to and from its JSON field names and enum spellings, and checks a
 * whole machine for mistakes. FindProblems walks parameters, clips and then layers, while the
 * Check helpers append to one shared ProblemList. The result has two ways out: FieldCodec::Read
 * passes it to the FieldReader while a machine is being read, and AnimatorMachine::Problems turns
 * it into text lines for a machine already in memory. The checks only report and leave the machine
 * unchanged, so one pass can list several mistakes.
 */
#include "engine/anim/AnimatorController.h"

#include <array>
#include <set>

#include "engine/core/TypeDefinition.h"

namespace engine {

namespace {

// The path runs from the outside in, relative to the machine, with array positions as decimal
// text: layers, 0, states, 2, clip.
struct Problem {
    std::vector<std::string> path;
    std::string message;
};

class ProblemList {
public:
    std::vector<Problem> problems;
    void Add(std::vector<std::string> path, std::string message) {
        problems.push_back({std::move(path), std::move(message)});
    }
};

// Takes the base by value, so the caller's path stays as it was and can be extended again for the
// next sibling.
std::vector<std::string> At(std::vector<std::string> base, std::initializer_list<std::string> more) {
    base.insert(base.end(), more);
    return base;
}

std::string Index(size_t i) {
    return std::to_string(i);
}

// Serves rotation and position tracks alike, because it touches only the bone name, the times and
// the number of values, never a value itself.
template <typename Track>
void CheckTrack(const Track& track, const AnimationClip& clip, const std::vector<std::string>& at,
                ProblemList& out) {
    if (track.bone.empty()) out.Add(At(at, {"bone"}), "a track needs the name of its bone");
    if (track.times.empty()) out.Add(At(at, {"times"}), "a track needs at least one key");
    // The loop below indexes only the times, so a track whose lists differ in length can still
    // have its keys checked.
    if (track.times.size() != track.values.size()) {
        out.Add(At(at, {"values"}),
                fmt::format("{} values for {} times", track.values.size(), track.times.size()));
    }
    for (size_t k = 0; k < track.times.size(); ++k) {
        const float t = track.times[k];
        // Both ends of the clip are allowed, and times must strictly increase. In a clip of length
        // 1 with times 0, 0.5, 0.5, 1.2, key 2 is reported for its order and key 3 for its range.
        // A key out of range is not compared with the one before it, so it yields one message, not
        // two.
        if (t < 0 || t > clip.length) {
            out.Add(At(at, {"times", Index(k)}),
                    fmt::format("time {} is outside the clip (0 to {})", t, clip.length));
        } else if (k > 0 && t <= track.times[k - 1]) {
            out.Add(At(at, {"times", Index(k)}),
                    fmt::format("time {} does not come after {}", t, track.times[k - 1]));
        }
    }
}

// Serves a state's own transitions and the any-state ones; the path in `at` tells them apart in
// the report. The target is looked up in the given layer only, so a transition cannot lead into
// another layer.
void CheckTransition(const AnimatorMachine& machine, const AnimatorLayer& layer, const AnimatorTransition& tr,
                     const std::vector<std::string>& at, ProblemList& out) {
    bool found = false;
    for (const AnimatorState& s : layer.states) found = found || s.name == tr.to;
    if (!found) out.Add(At(at, {"to"}), fmt::format("no state \"{}\" in layer \"{}\"", tr.to, layer.name));
    // Zero passes here and for the exit time; only values below it are refused.
    if (tr.duration < 0) out.Add(At(at, {"duration"}), "a blend cannot take negative time");
    if (tr.exitTime < 0) out.Add(At(at, {"exitTime"}), "exit time cannot be negative");
    if (tr.conditions.empty() && !tr.hasExitTime) {
        out.Add(at, "a transition needs a condition or an exit time (it would fire every frame)");
    }
    for (size_t c = 0; c < tr.conditions.size(); ++c) {
        const AnimatorCondition& cond = tr.conditions[c];
        const auto where = At(at, {"conditions", Index(c)});
        const AnimatorParameter* p = machine.FindParameter(cond.parameter);
        if (!p) {
            out.Add(At(where, {"parameter"}), fmt::format("no parameter \"{}\"", cond.parameter));
            // The mode can only be judged against a known parameter, and p is null here, so the
            // remaining conditions are checked instead.
            continue;
        }
        const bool flagMode = cond.mode == ConditionMode::If || cond.mode == ConditionMode::IfNot;
        // Bool and Trigger both count as flags. The two sides differ exactly when mode and type do
        // not fit: If on an Int gives true against false, Equals on a Trigger gives false against
        // true, and both are reported. If on a Trigger gives true on both sides and passes.
        if (flagMode != (p->type != AnimatorParameterType::Int)) {
            out.Add(At(where, {"mode"}),
                    fmt::format("parameter \"{}\" is {}: use {}", p->name,
                                p->type == AnimatorParameterType::Int ? "an integer" : "a flag",
                                flagMode ? "Equals, NotEqual, Greater or Less" : "If or IfNot"));
        }
    }
}

void CheckLayer(const AnimatorMachine& machine, const AnimatorLayer& layer,
                const std::vector<std::string>& at, ProblemList& out) {
    if (layer.states.empty()) out.Add(At(at, {"states"}), "a layer needs at least one state");
    if (layer.weight < 0 || layer.weight > 1)
        out.Add(At(at, {"weight"}), "a layer weight is between 0 and 1");
    // Gathers the distinct state names of this layer, for the duplicate test and then for the
    // default state. Names may repeat between layers, since each call starts with an empty set.
    std::set<std::string> names;
    for (size_t s = 0; s < layer.states.size(); ++s) {
        const AnimatorState& state = layer.states[s];
        const auto where = At(at, {"states", Index(s)});
        if (state.name.empty())
            out.Add(At(where, {"name"}), "a state needs a name");
        else if (!names.insert(state.name).second) {
            out.Add(At(where, {"name"}), fmt::format("a second state \"{}\"", state.name));
        }
        // An empty clip name is legal and means that the state poses nothing, so only a name that
        // is given must be found.
        if (!state.clip.empty() && !machine.FindClip(state.clip)) {
            out.Add(At(where, {"clip"}), fmt::format("no clip \"{}\"", state.clip));
        }
        if (state.speed < 0) out.Add(At(where, {"speed"}), "speed cannot be negative");
        for (size_t t = 0; t < state.transitions.size(); ++t) {
            CheckTransition(machine, layer, state.transitions[t], At(where, {"transitions", Index(t)}), out);
        }
    }
    // Has to come after the loop over the states, because the default may name any of them,
    // including the last. Empty is accepted and stands for the first state.
    if (!layer.defaultState.empty() && !names.contains(layer.defaultState)) {
        out.Add(At(at, {"defaultState"}), fmt::format("no state \"{}\"", layer.defaultState));
    }
    for (size_t t = 0; t < layer.anyStateTransitions.size(); ++t) {
        CheckTransition(machine, layer, layer.anyStateTransitions[t],
                        At(at, {"anyStateTransitions", Index(t)}), out);
    }
    for (size_t m = 0; m < layer.mask.size(); ++m) {
        if (layer.mask[m].empty()) out.Add(At(at, {"mask", Index(m)}), "a mask entry names a bone");
    }
}

// Reports come out in a fixed order: parameters, clips, layers. Transitions and states look names
// up in the machine itself rather than in the sets built here, so a duplicate or unnamed entry
// does not stop the later checks.
std::vector<Problem> FindProblems(const AnimatorMachine& machine) {
    ProblemList out;
    std::set<std::string> names;
    for (size_t i = 0; i < machine.parameters.size(); ++i) {
        const AnimatorParameter& p = machine.parameters[i];
        if (p.name.empty())
            out.Add({"parameters", Index(i), "name"}, "a parameter needs a name");
        else if (!names.insert(p.name).second) {
            out.Add({"parameters", Index(i), "name"}, fmt::format("a second parameter \"{}\"", p.name));
        }
    }
    // Parameters and clips are separate name spaces: a clip may share its name with a parameter,
    // and without this reset it would be reported as a second clip.
    names.clear();
    for (size_t i = 0; i < machine.clips.size(); ++i) {
        const AnimationClip& clip = machine.clips[i];
        const std::vector<std::string> at{"clips", Index(i)};
        if (clip.name.empty())
            out.Add(At(at, {"name"}), "a clip needs a name");
        else if (!names.insert(clip.name).second) {
            out.Add(At(at, {"name"}), fmt::format("a second clip \"{}\"", clip.name));
        }
        if (clip.length <= 0) out.Add(At(at, {"length"}), "a clip's length must be positive");
        for (size_t t = 0; t < clip.rotations.size(); ++t) {
            CheckTrack(clip.rotations[t], clip, At(at, {"rotations", Index(t)}), out);
        }
        for (size_t t = 0; t < clip.positions.size(); ++t) {
            CheckTrack(clip.positions[t], clip, At(at, {"positions", Index(t)}), out);
        }
    }
    if (machine.layers.empty()) out.Add({"layers"}, "an animator needs at least one layer");
    for (size_t i = 0; i < machine.layers.size(); ++i) {
        CheckLayer(machine, machine.layers[i], {"layers", Index(i)}, out);
    }
    // A member of a local variable is not moved implicitly on return; without std::move the whole
    // list would be copied.
    return std::move(out.problems);
}

}  // namespace

// The machine reads as a record and is then checked as a whole, so its problems carry their JSON
// pointers like any other bad value. Only AnimatorController declares a field of this type.
template <>
struct FieldCodec<AnimatorMachine> {
    static std::string TypeName() { return AnimatorMachine::kTypeName; }
    static void Read(const nlohmann::json& v, AnimatorMachine& out, FieldReader& r) {
        RecordType<AnimatorMachine>().ReadFields(v, &out, r);
        for (const Problem& p : FindProblems(out)) {
            // The reader's position is moved down to the faulty value for the message, then back
            // up by the same number of steps. An unequal count would leave every later error with
            // the wrong pointer.
            for (const std::string& key : p.path) r.Push(key);
            r.Error(p.message);
            for (size_t i = 0; i < p.path.size(); ++i) r.Pop();
        }
    }
};

ENGINE_DEFINE_TYPE(AnimatorController)

std::span<const std::pair<const char*, AnimatorParameterType>> EnumNames(AnimatorParameterType) {
    // The table is static because the returned span only refers to it. The unnamed argument
    // carries no value that matters; its type picks the overload. A new enumerator needs a row
    // here and a larger array size.
    static constexpr std::array<std::pair<const char*, AnimatorParameterType>, 3> kNames{{
        {"Bool", AnimatorParameterType::Bool},
        {"Int", AnimatorParameterType::Int},
        {"Trigger", AnimatorParameterType::Trigger},
    }};
    return kNames;
}

std::span<const std::pair<const char*, ConditionMode>> EnumNames(ConditionMode) {
    static constexpr std::array<std::pair<const char*, ConditionMode>, 6> kNames{{
        {"If", ConditionMode::If},
        {"IfNot", ConditionMode::IfNot},
        {"Equals", ConditionMode::Equals},
        {"NotEqual", ConditionMode::NotEqual},
        {"Greater", ConditionMode::Greater},
        {"Less", ConditionMode::Less},
    }};
    return kNames;
}

// The strings here and in the lists below are the JSON keys. The checks above spell the same keys
// by hand in their paths, so a renamed key must be changed in both places.
void AnimatorParameter::DeclareFields(FieldList<AnimatorParameter>& f) {
    f("name", &AnimatorParameter::name)("type", &AnimatorParameter::type)(
        "defaultBool", &AnimatorParameter::defaultBool)("defaultInt", &AnimatorParameter::defaultInt);
}

void AnimatorCondition::DeclareFields(FieldList<AnimatorCondition>& f) {
    f("parameter", &AnimatorCondition::parameter)("mode", &AnimatorCondition::mode)(
        "threshold", &AnimatorCondition::threshold);
}

void AnimatorTransition::DeclareFields(FieldList<AnimatorTransition>& f) {
    f("to", &AnimatorTransition::to)("conditions", &AnimatorTransition::conditions)(
        "hasExitTime", &AnimatorTransition::hasExitTime)("exitTime", &AnimatorTransition::exitTime)(
        "duration", &AnimatorTransition::duration)("canTransitionToSelf",
                                                   &AnimatorTransition::canTransitionToSelf);
}

void AnimatorState::DeclareFields(FieldList<AnimatorState>& f) {
    f("name", &AnimatorState::name)("clip", &AnimatorState::clip)("speed", &AnimatorState::speed)(
        "transitions", &AnimatorState::transitions);
}

void AnimatorLayer::DeclareFields(FieldList<AnimatorLayer>& f) {
    f("name", &AnimatorLayer::name)("weight", &AnimatorLayer::weight)("mask", &AnimatorLayer::mask)(
        "defaultState", &AnimatorLayer::defaultState)("states", &AnimatorLayer::states)(
        "anyStateTransitions", &AnimatorLayer::anyStateTransitions);
}

void AnimatorMachine::DeclareFields(FieldList<AnimatorMachine>& f) {
    f("parameters", &AnimatorMachine::parameters)("clips", &AnimatorMachine::clips)("layers",
                                                                                    &AnimatorMachine::layers);
}

// Searches in order and returns the first match, or null. The pointer leads into the vector, so it
// lasts only until parameters is changed in a way that moves its elements; FindClip behaves
// likewise with clips.
const AnimatorParameter* AnimatorMachine::FindParameter(std::string_view name) const {
    for (const AnimatorParameter& p : parameters) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

const AnimationClip* AnimatorMachine::FindClip(std::string_view name) const {
    for (const AnimationClip& c : clips) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

std::vector<std::string> AnimatorMachine::Problems() const {
    std::vector<std::string> lines;
    for (const Problem& p : FindProblems(*this)) {
        std::string pointer;
        // Keys can be joined without JSON pointer escaping because each is a fixed field name or
        // an index, never a name from the data. Clip 1 with no length gives "/clips/1/length:
        // ...".
        for (const std::string& key : p.path) pointer += "/" + key;
        lines.push_back(pointer + ": " + p.message);
    }
    return lines;
}

void AnimatorController::DeclareFields(FieldList<AnimatorController>& f) {
    f("machine", &AnimatorController::machine);
}

}  // namespace engine
