/*
 * Owns the game objects of a world and drives their components through waking, enabling, starting,
 * frame hooks and destruction, in the order set by Tick. Hooks may create, move, disable or
 * destroy objects in the middle of a walk. Walks that call hooks therefore go by index, a disabled
 * component leaves a null slot in live_ until CompactLive, and postponed work is mostly queued by
 * object id and looked up again when its turn comes. A ConstructionScope holds back waking until a
 * whole tree is built. Flags set before a hook is called keep it from being called twice.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cassert>

#include "engine/core/FieldReader.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Roots mostly go in the reverse of their making (a failed load undoes what it made, a world ends from its
// last root), so the search runs from the end: a load of many roots undone in linear time, not quadratic.
void RemoveRoot(std::vector<GameObject*>& roots, GameObject& go) {
    const auto it = std::find(roots.rbegin(), roots.rend(), &go);
    // A reverse iterator's base() lies one past its element, so the step forward comes first to
    // make erase hit the right one.
    if (it != roots.rend()) roots.erase(std::next(it).base());
}

World* gCurrent = nullptr;
// Compares accumulated fixed time with a little slack, so 50 frames of 0.02 s give exactly 50 steps.
constexpr double kStepSlack = 1e-9;

// Counts a span of work for as long as it runs, also when a hook throws out of it.
class DepthScope {
public:
    explicit DepthScope(int& depth) : depth_(depth) { ++depth_; }
    ~DepthScope() { --depth_; }
    DepthScope(const DepthScope&) = delete;
    DepthScope& operator=(const DepthScope&) = delete;

private:
    int& depth_;
};
}  // namespace

// The first world becomes current by itself; a later one has to call MakeCurrent while that one
// lives.
World::World() {
    if (!gCurrent) gCurrent = this;
}

World::~World() {
    // From here on Destroy does nothing, so hooks run by the teardown cannot queue more work.
    tearingDown_ = true;
    routines_.Clear();
    // Everything, templates included, leaves through the normal hooks before the systems go away.
    while (!roots_.empty()) DestroyNow(*roots_.back());
    pendingStart_.clear();
    live_.clear();
    liveSkips_.clear();
    phaseHandlers_.clear();
    while (!serviceOrder_.empty()) {
        serviceOrder_.pop_back();
    }
    services_.clear();
    if (gCurrent == this) gCurrent = nullptr;
}

World* World::Current() { return gCurrent; }
void World::MakeCurrent() { gCurrent = this; }

GameObject& World::CreateGameObject(std::string_view name, Transform* parent) {
    // The world owns the object through this bare pointer until DestroyNow deletes it.
    auto* go = new GameObject(*this, name, ObjectHome::Scene);
    go->sceneIndex_ = activeScene_;
    ++objectCount_;
    if (parent) {
        go->transform_.parent_ = parent;
        parent->children_.push_back(&go->transform_);
        go->transform_.MarkDirty();
    } else {
        roots_.push_back(go);
    }
    // Inside a scope the finished object is woken when the scope closes. Outside one, each
    // component is woken as it is attached.
    if (constructionDepth_ > 0) QueueWake(*go);
    return *go;
}

GameObject& World::CreateTemplateObject(std::string_view name, Transform* parent) {
    auto* go = new GameObject(*this, name, ObjectHome::Template);
    ++objectCount_;
    if (parent) {
        go->transform_.parent_ = parent;
        parent->children_.push_back(&go->transform_);
    } else {
        roots_.push_back(go);
    }
    return *go;
}

// Templates stay asleep. On an inactive object the component waits until activation walks the tree
// and wakes it.
void World::OnComponentAttached(Component& c) {
    GameObject& go = c.gameObject();
    if (go.IsTemplate()) return;
    if (constructionDepth_ > 0) {
        QueueWake(go);
        return;
    }
    if (go.ActiveInHierarchy()) WakeComponent(c);
}

void World::WakeComponent(Component& c) {
    if (c.Has(Component::kAwoken)) return;
    // Set before Awake, so a hook that leads back here does not wake the component a second time.
    c.Set(Component::kAwoken);
    c.Awake();
    // Awake may have destroyed the component or switched its object off. In the latter case a
    // later activation finds it awake and only enables it.
    if (c.Has(Component::kDestroyed) || !c.gameObject().ActiveInHierarchy()) return;
    if (c.enabled_) EnableComponent(c);
}

// Stores the id rather than the pointer, since the object may be gone by the time the scope
// closes.
void World::QueueWake(GameObject& object) {
    if (object.wakeQueued_) return;
    object.wakeQueued_ = true;
    pendingWake_.push_back(object.Id());
}

void World::WakeTree(GameObject& root) {
    if (!LiveAndActive(root)) return;
    uint64_t seen = hierarchyChanges_;
    WakeActiveTree(root, seen);
}

void World::WakeActiveTree(GameObject& go, uint64_t& seen) {
    // Index loops: hooks may add components or children while we walk. The hierarchy is re-checked only
    // when a hook changed it, which keeps big copies linear.
    for (size_t i = 0; i < go.components_.size(); ++i) {
        Component& c = *go.components_[i];
        // Components woken in an earlier activation skip Awake and just get enabled again.
        if (!c.Has(Component::kAwoken)) WakeComponent(c);
        else if (c.enabled_) EnableComponent(c);
        if (seen != hierarchyChanges_) {
            if (!LiveAndActive(go)) return;
            seen = hierarchyChanges_;
        }
    }
    for (size_t i = 0; i < go.transform_.children_.size(); ++i) {
        GameObject& child = go.transform_.children_[i]->gameObject();
        if (!child.activeSelf_) continue;
        // A child that returns early leaves seen behind hierarchyChanges_, so this level notices
        // the change and checks itself as well.
        WakeActiveTree(child, seen);
        if (seen != hierarchyChanges_) {
            if (!LiveAndActive(go)) return;
            seen = hierarchyChanges_;
        }
    }
}

void World::EnableComponent(Component& c) {
    if (c.Has(Component::kEnabledCalled)) return;
    c.Set(Component::kEnabledCalled);
    // The slot and the start queue are filled in before OnEnable runs, so a hook that disables the
    // component at once finds a valid index to blank.
    c.liveIndex_ = live_.size();
    live_.push_back(&c);
    // Runs parallel to live_: entry i holds the hooks that component i is known not to need.
    liveSkips_.push_back(static_cast<uint8_t>(
        c.flags_ & (Component::kNoUpdate | Component::kNoLateUpdate | Component::kNoFixedUpdate)));
    // The queued flag survives disabling, so switching a component off and on before its first
    // Start does not queue it twice.
    if (!c.Has(Component::kStarted) && !c.Has(Component::kStartQueued)) {
        c.Set(Component::kStartQueued);
        pendingStart_.emplace_back(&c);
    }
    c.OnEnable();
}

void World::DisableComponent(Component& c) {
    if (!c.Has(Component::kEnabledCalled)) return;
    c.Clear(Component::kEnabledCalled);
    if (c.liveIndex_ < live_.size() && live_[c.liveIndex_] == &c) {
        // Blanked instead of erased, because a frame walk may be standing on live_ and an erase
        // would shift the entries under it.
        live_[c.liveIndex_] = nullptr;
        ++liveHoles_;
    }
    c.liveIndex_ = SIZE_MAX;
    c.OnDisable();
}

void World::ActivationChanged(GameObject& object, bool nowActive) {
    // Tells a waking walk further up the call stack to check its objects again.
    ++hierarchyChanges_;
    if (nowActive) {
        // Inside a construction scope, waking waits for the scope to close, in hierarchy order with the rest.
        if (constructionDepth_ > 0) QueueWake(object);
        else WakeTree(object);
        return;
    }
    // Every descendant, inactive ones too: a hook may have deactivated one before this walk reached it.
    for (size_t i = 0; i < object.components_.size(); ++i) {
        if (object.ActiveInHierarchy() && !object.IsTemplate()) return;  // a hook turned it back on
        Component& c = *object.components_[i];
        DisableComponent(c);
        // Routines stop when the object goes inactive; disabling just the component, as
        // DisableComponent does, leaves them running.
        routines_.StopAll(c);
    }
    for (size_t i = 0; i < object.transform_.children_.size(); ++i) {
        ActivationChanged(object.transform_.children_[i]->gameObject(), false);
    }
}

bool World::LiveAndActive(const GameObject& object) { return object.ActiveInHierarchy() && !object.IsTemplate(); }

void World::Reparent(Transform& child, Transform* parent) {
    GameObject& go = child.gameObject();
    // Activity, home and scene are read before the links change. A child that becomes a root keeps
    // the home and scene it had until now.
    const bool wasActive = LiveAndActive(go);
    const ObjectHome home = go.Home();
    const int scene = go.SceneIndex();
    if (child.parent_) {
        child.DetachFromParent();
    } else {
        RemoveRoot(roots_, go);
    }
    if (parent) {
        child.parent_ = parent;
        parent->children_.push_back(&child);
    } else {
        go.home_ = home;
        go.sceneIndex_ = scene;
        roots_.push_back(&go);
    }
    // Must follow the relinking, so that the next read derives world values from the new parent.
    child.MarkDirty();
    ++hierarchyChanges_;
    const bool nowActive = LiveAndActive(go);
    if (wasActive != nowActive) {
        ActivationChanged(go, nowActive);
    } else if (nowActive && constructionDepth_ == 0) {
        // A tree still being woken may move a part it has not reached yet under a part it has passed.
        WakeTree(go);
    }
}

World::ConstructionScope::ConstructionScope(World& world) : world_(world) { ++world_.constructionDepth_; }

World::ConstructionScope::~ConstructionScope() {
    // With nested scopes only the outermost one wakes anything.
    if (--world_.constructionDepth_ > 0) return;
    world_.WakePending();
}

void World::WakePending() {
    // Waking may create more objects (outside any scope now, so they wake at once).
    std::vector<ObjectId> pending;
    // Swapped out first, so objects queued by hooks during the waking land in a fresh list.
    pending.swap(pendingWake_);
    // An object below another queued one wakes with it, in hierarchy order: only the topmost are walked.
    std::vector<ObjectId> tops;
    // The queued flags must all stay set until this loop ends. With A, its child B and grandchild
    // C queued, B and C find a flagged ancestor and only A is walked.
    for (ObjectId id : pending) {
        auto* go = static_cast<GameObject*>(ObjectTable::Find(id));
        if (!go) continue;
        bool covered = false;
        for (const Transform* t = go->transform_.Parent(); t && !covered; t = t->Parent()) {
            covered = t->gameObject().wakeQueued_;
        }
        if (!covered) tops.push_back(id);
    }
    // Cleared before the first hook runs, so a hook can queue the same object again.
    for (ObjectId id : pending) {
        if (auto* go = static_cast<GameObject*>(ObjectTable::Find(id))) go->wakeQueued_ = false;
    }
    for (ObjectId id : tops) {
        // Looked up once more, since waking an earlier tree may have destroyed this one.
        if (auto* go = static_cast<GameObject*>(ObjectTable::Find(id))) WakeTree(*go);
    }
}

GameObject& World::Instantiate(const GameObject& original, Transform* parent) {
    // Holds back Awake until fields are copied and references remapped, so no hook sees a
    // half-built copy.
    ConstructionScope scope(*this);
    return CopyTree(original, parent, ObjectHome::Scene);
}

GameObject& World::CopyIntoTemplateStorage(const GameObject& original, Transform* parent) {
    return CopyTree(original, parent, ObjectHome::Template);
}

GameObject& World::CopyTree(const GameObject& original, Transform* parent, ObjectHome home) {
    // The source tree is listed before anything is made: the new parent may lie inside it.
    struct Node {
        const GameObject* original;
        size_t parent;
    };
    // Listed level by level, so a parent's copy exists before its children need it. The root's own
    // parent index is not used.
    std::vector<Node> nodes{{&original, 0}};
    for (size_t i = 0; i < nodes.size(); ++i) {
        for (const Transform* child : nodes[i].original->transform().Children()) nodes.push_back({&child->gameObject(), i});
    }
    std::vector<GameObject*> copies(nodes.size());
    std::vector<std::pair<const Component*, Component*>> pairs;
    CopyContext context;
    context.map.reserve(nodes.size() * 3);
    for (size_t i = 0; i < nodes.size(); ++i) {
        const GameObject& from = *nodes[i].original;
        Transform* under = i == 0 ? parent : &copies[nodes[i].parent]->transform();
        GameObject& copy =
            home == ObjectHome::Template ? CreateTemplateObject(from.Name(), under) : CreateGameObject(from.Name(), under);
        copies[i] = &copy;
        context.map[&from] = &copy;
        copy.layer_ = from.layer_;
        copy.SetActive(from.ActiveSelf());
        Transform& t = copy.transform_;
        t.localPosition_ = from.transform_.localPosition_;
        t.localRotation_ = from.transform_.localRotation_;
        t.localScale_ = from.transform_.localScale_;
        t.MarkDirty();
        for (const auto& c : from.Components()) {
            Component* made = copy.AddComponent(c->Type());
            if (!made) {
                Log::Error("cannot copy component {} of \"{}\": the type has no default constructor", c->Type().Name(),
                           from.Name());
                context.map[c.get()] = nullptr;  // references to it in the copy read empty, not the original
                continue;
            }
            made->SetName(c->Name());
            context.map[c.get()] = made;
            pairs.emplace_back(c.get(), made);
        }
    }
    // A second pass, because a field may refer to an object or component copied later: a root
    // component pointing at one on a child needs the complete map.
    for (auto& [from, to] : pairs) {
        from->Type().CopyFields(*from, *to, context);
        // Written straight to the field, so that no enable or disable hook fires; waking reads it
        // later.
        to->enabled_ = from->enabled_;
    }
    return *copies[0];
}

GameObject& World::Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                               Transform* parent) {
    // The inner Instantiate opens a nested scope, so Awake waits for this one and already sees the
    // final position and rotation.
    ConstructionScope scope(*this);
    GameObject& copy = Instantiate(original, parent);
    copy.transform().SetPositionAndRotation(position, rotation);
    return copy;
}

void World::Destroy(Object& target, float delaySeconds) {
    if (tearingDown_) return;
    if (delaySeconds > 0) {
        // Counted in scaled game time, so a time scale of 0 holds the deadline off. At 10 s a
        // delay of 0.5 is due at 10.5 s, and until then the target is not marked and keeps
        // running.
        timedDestroy_.push_back({target.Id(), time_.time_ + static_cast<double>(delaySeconds)});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(&target)) {
        // A second request in the same frame is dropped, which keeps the target from being queued
        // twice.
        if (go->destroyed_) return;
        go->destroyed_ = true;
        MarkDoomed(*go);
    } else if (auto* c = dynamic_cast<Component*>(&target)) {
        if (c->Has(Component::kDestroyed)) return;
        c->Set(Component::kDestroyed);
    }
    ++destroyRequests_;
    pendingDestroy_.push_back(target.Id());
}

// During a frame, outside loading and construction, only templates may go at once; for a component
// its object decides. Deleting a scene object there could pull it from under a running hook.
bool World::CanDestroyImmediately(const Object& target) const {
    if (tearingDown_ || unloadDepth_ > 0 || constructionDepth_ > 0 || tickDepth_ == 0) return true;
    const auto* go = dynamic_cast<const GameObject*>(&target);
    if (const auto* c = dynamic_cast<const Component*>(&target)) go = &c->gameObject();
    return go && go->IsTemplate();
}

void World::DestroyImmediate(Object& target) {
    assert(CanDestroyImmediately(target) &&
           "DestroyImmediate during a frame, outside a loader: use Destroy (deleted at the end of the frame)");
    if (auto* go = dynamic_cast<GameObject*>(&target)) DestroyNow(*go);
    else if (auto* c = dynamic_cast<Component*>(&target)) DestroyComponentNow(*c);
}

void World::MarkDoomed(GameObject& object) {
    // From Destroy to the end of the frame a doomed component gets no more Start or frame hooks.
    for (auto& c : object.components_) c->Set(Component::kDestroyed);
    for (Transform* child : object.transform_.children_) MarkDoomed(child->gameObject());
}

// May run repeatedly over the same tree: objects already marked are not listed again, but their
// children are still visited, so late arrivals turn up. Children are pushed in reverse so that
// they pop in sibling order, and a parent precedes its children in the list.
void World::CollectDying(GameObject& root, std::vector<GameObject*>& order) {
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        if (!go->dying_) {
            go->dying_ = true;
            go->destroyed_ = true;
            order.push_back(go);
        }
        const auto& children = go->transform_.children_;
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&(*it)->gameObject());
    }
}

void World::DestroyNow(GameObject& object) {
    if (object.dying_) return;  // already going, with the tree it belongs to
    // Hierarchy order: OnDisable for the whole tree, then OnDestroy. Objects that hooks hang under the dying
    // tree are collected on the next pass and go with it.
    std::vector<GameObject*> order;
    size_t hooked = 0;
    // If the first pass lists 3 objects and a hook adds a child, the next pass runs hooks for
    // index 3 alone. The loop ends once a collection finds nothing new.
    for (CollectDying(object, order); hooked < order.size(); CollectDying(object, order)) {
        const size_t end = order.size();
        for (size_t i = hooked; i < end; ++i) {
            GameObject& go = *order[i];
            for (size_t k = 0; k < go.components_.size(); ++k) {
                Component& c = *go.components_[k];
                c.Set(Component::kDestroyed);
                DisableComponent(c);
            }
        }
        for (size_t i = hooked; i < end; ++i) {
            GameObject& go = *order[i];
            for (size_t k = 0; k < go.components_.size(); ++k) {
                Component& c = *go.components_[k];
                routines_.StopAll(c);
                // Only a component that had its Awake gets OnDestroy, and clearing the flag first
                // keeps it to one call.
                if (c.Has(Component::kAwoken)) {
                    c.Clear(Component::kAwoken);
                    c.OnDestroy();
                }
            }
        }
        hooked = end;
    }
    // Unlinked only after the hooks, so they still see the object in its place in the hierarchy.
    if (object.transform_.parent_) {
        object.transform_.DetachFromParent();
    } else {
        RemoveRoot(roots_, object);
    }
    // Children before parents, so no child outlives the transform it hangs from.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        GameObject* go = *it;
        for (const auto& c : go->components_) {
            // A slot still occupied at this point would leave live_ pointing at freed memory.
            if (c->liveIndex_ < live_.size() && live_[c->liveIndex_] == c.get()) {
                live_[c->liveIndex_] = nullptr;
                ++liveHoles_;
            }
        }
        go->transform_.children_.clear();
        --objectCount_;
        delete go;
    }
}

void World::DestroyComponentNow(Component& c) {
    GameObject& go = c.gameObject();
    if (go.dying_) return;  // goes with its object
    c.Set(Component::kDestroyed);
    DisableComponent(c);
    routines_.StopAll(c);
    if (c.Has(Component::kAwoken)) {
        c.Clear(Component::kAwoken);
        c.OnDestroy();
    }
    auto& list = go.components_;
    // Searched for after the hooks, because they may have added or removed components. Erasing the
    // entry deletes the component.
    auto it = std::find_if(list.begin(), list.end(), [&c](const auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

void World::ProcessDestruction() {
    const double now = time_.time_;
    for (size_t i = 0; i < timedDestroy_.size();) {
        if (timedDestroy_[i].at <= now + Time::kDeadlineSlack) {
            // This merely queues the target, and the loop below deletes it in the same call. An id
            // that no longer resolves is dropped.
            if (Object* o = ObjectTable::Find(timedDestroy_[i].target)) Destroy(*o);
            // The last entry fills the gap and i stays put, so the moved entry is examined next.
            timedDestroy_[i] = timedDestroy_.back();
            timedDestroy_.pop_back();
        } else {
            ++i;
        }
    }
    // Hooks may call Destroy again; those requests go to the emptied list and are handled by
    // another round.
    while (!pendingDestroy_.empty()) {
        std::vector<ObjectId> batch;
        batch.swap(pendingDestroy_);
        for (ObjectId id : batch) {
            Object* o = ObjectTable::Find(id);
            // The target may already have gone with its parent earlier in the batch.
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o)) DestroyNow(*go);
            else if (auto* c = dynamic_cast<Component*>(o)) DestroyComponentNow(*c);
        }
    }
}

// Closes the gaps and keeps the order: [A, null, B] becomes [A, B] and B's index drops from 2 to
// 1. It must not run during a walk over live_, whose entries would shift.
void World::CompactLive() {
    if (liveHoles_ == 0) return;
    size_t w = 0;
    for (size_t r = 0; r < live_.size(); ++r) {
        if (Component* c = live_[r]) {
            c->liveIndex_ = w;
            liveSkips_[w] = liveSkips_[r];
            live_[w++] = c;
        }
    }
    live_.resize(w);
    liveSkips_.resize(w);
    liveHoles_ = 0;
}

void World::RunStarts() {
    std::vector<Ref<Component>> batch;
    // Components enabled by a Start called here go to the new list and start next frame.
    batch.swap(pendingStart_);
    for (size_t i = 0; i < batch.size(); ++i) {
        Component* c = batch[i].Get();
        if (!c || c->Has(Component::kStarted)) continue;
        if (!c->IsActiveAndEnabled() || c->Has(Component::kDestroyed)) {
            pendingStart_.push_back(batch[i]);  // starts when it is first active and enabled at a frame start
            continue;
        }
        c->Set(Component::kStarted);
        c->Clear(Component::kStartQueued);
        c->Start();
    }
}

// Entries appended during the walk are reached too, but one that has not had its Start is passed
// over, so a component created in Update gets no Update this frame.
void World::ForEachLive(uint32_t skipFlag, void (Component::*hook)()) {
    constexpr uint32_t kBlocked = Component::kDestroyed;
    for (size_t i = 0; i < live_.size(); ++i) {
        // A hook found empty stays so: most components are passed over without touching them.
        if (liveSkips_[i] & skipFlag) continue;
        Component* c = live_[i];
        if (!c || !c->Has(Component::kStarted) || (c->flags_ & (skipFlag | kBlocked)) != 0) continue;
        (c->*hook)();
        // The hook may have disabled its component or marked itself as not needed. The slot is
        // checked again before the mark is copied to the skip list.
        if (i < live_.size() && live_[i] == c && (c->flags_ & skipFlag) != 0) {
            liveSkips_[i] = static_cast<uint8_t>(liveSkips_[i] | skipFlag);
        }
    }
}

void World::RunFixedStep() {
    time_.inFixedStep_ = true;
    // Advanced before the hooks, so the first step of 0.02 s reads a time of 0.02, not 0.
    time_.fixedTime_ += static_cast<double>(time_.fixedDeltaTime_);
    ForEachLive(Component::kNoFixedUpdate, &Component::FixedUpdate);
    RunPhase(FramePhase::FixedStep, time_.fixedDeltaTime_);
    time_.inFixedStep_ = false;
}

void World::RunPhase(FramePhase phase, float dt) {
    // By index and re-checked: a handler may add or remove handlers. Removal only blanks the key while a
    // phase runs, so no entry shifts under the loop.
    ++phaseDepth_;
    for (size_t i = 0; i < phaseHandlers_.size(); ++i) {
        if (phaseHandlers_[i].phase != phase || phaseHandlers_[i].key == 0) continue;
        // Called through a copy, since a handler that adds another can make the vector reallocate.
        PhaseHandler h = phaseHandlers_[i].handler;
        h(dt);
    }
    // Only the outermost phase may erase blanked entries; an outer loop would otherwise skip or
    // repeat handlers.
    if (--phaseDepth_ == 0) std::erase_if(phaseHandlers_, [](const PhaseEntry& e) { return e.key == 0; });
}

int World::AddPhaseHandler(FramePhase phase, PhaseHandler handler) {
    const int key = nextPhaseKey_++;
    phaseHandlers_.push_back({key, phase, std::move(handler)});
    return key;
}

void World::RemovePhaseHandler(int key) {
    if (key == 0) return;
    for (PhaseEntry& e : phaseHandlers_) {
        if (e.key == key) e.key = 0;
    }
    if (phaseDepth_ == 0) std::erase_if(phaseHandlers_, [](const PhaseEntry& e) { return e.key == 0; });
}

void World::Tick(float realDeltaSeconds) {
    const DepthScope frame(tickDepth_);
    Time& t = time_;
    ++t.frameCount_;
    // A stall of 2 s counts as 1/3 s, which bounds how many fixed steps one frame can ask for: 16
    // or 17 at the default step and a time scale of 1.
    t.unscaledDeltaTime_ = std::clamp(realDeltaSeconds, 0.0f, Time::kMaximumDeltaTime);
    t.deltaTime_ = t.unscaledDeltaTime_ * t.timeScale_;
    t.unscaledTime_ += static_cast<double>(t.unscaledDeltaTime_);
    t.time_ += static_cast<double>(t.deltaTime_);
    routines_.SetClock(t.time_, t.frameCount_);

    RunStarts();
    RunPhase(FramePhase::Input, t.deltaTime_);

    t.fixedAccumulator_ += static_cast<double>(t.deltaTime_);
    const double step = static_cast<double>(t.fixedDeltaTime_);
    // A frame of 0.05 s with a step of 0.02 runs two steps and carries 0.01 over; the next such
    // frame then runs three.
    while (t.fixedAccumulator_ + kStepSlack >= step) {
        t.fixedAccumulator_ -= step;
        RunFixedStep();
    }
    // The slack can let a step run slightly early and leave a tiny negative rest.
    if (t.fixedAccumulator_ < 0) t.fixedAccumulator_ = 0;

    ForEachLive(Component::kNoUpdate, &Component::Update);
    // Routines resume after Update, then tweens and animation move things, so LateUpdate works
    // with the frame's settled poses.
    routines_.ResumeDue(t.time_, t.frameCount_);
    RunPhase(FramePhase::Tweens, t.deltaTime_);
    RunPhase(FramePhase::Animation, t.deltaTime_);
    ForEachLive(Component::kNoLateUpdate, &Component::LateUpdate);

    // Deletion waits until the frame hooks are done, so an object destroyed in Update stays valid
    // through LateUpdate.
    ProcessDestruction();
    if (pendingScene_ >= 0) {
        const int index = pendingScene_;
        // Reset before loading, so a LoadScene call made by the loader or a hook is kept for the
        // next frame.
        pendingScene_ = -1;
        LoadSceneNow(index);
    }
    CompactLive();
    RunPhase(FramePhase::Render, t.deltaTime_);
}

// Applies the same tests as RunStarts: true when running it now would call at least one Start.
bool World::StartsPending() const {
    return std::any_of(pendingStart_.begin(), pendingStart_.end(), [](const Ref<Component>& c) {
        return c && !c->Has(Component::kStarted) && !c->Has(Component::kDestroyed) && c->IsActiveAndEnabled();
    });
}

// Takes effect near the end of the frame; a later call replaces an earlier one, and a negative
// index means no request.
void World::LoadScene(int buildIndex) { pendingScene_ = buildIndex; }

void World::UnloadActiveScene() {
    const DepthScope unloading(unloadDepth_);
    // Ids are gathered first, because destroying a root edits roots_ and its hooks may destroy
    // others in the list. Persistent objects and templates stay.
    std::vector<ObjectId> doomed;
    for (GameObject* go : roots_) {
        if (go->home_ == ObjectHome::Scene) doomed.push_back(go->Id());
    }
    for (ObjectId id : doomed) {
        if (auto* go = static_cast<GameObject*>(ObjectTable::Find(id))) DestroyNow(*go);
    }
    // Carries out what the hooks queued during unloading, before a new scene is built.
    ProcessDestruction();
}

bool World::LoadSceneNow(int buildIndex) {
    if (!sceneLoader_) {
        Log::Error("no scene loader is set; cannot load scene {}", buildIndex);
        return false;
    }
    UnloadActiveScene();
    // Set before the loader runs, since new objects take their scene index from it.
    activeScene_ = buildIndex;
    return sceneLoader_(*this, buildIndex);
}

void World::DontDestroyOnLoad(GameObject& object) {
    Transform& root = object.transform().Root();
    if (&root != &object.transform()) {
        Log::Warning("DontDestroyOnLoad applies to root objects; keeping the root of \"{}\"", object.Name());
    }
    // Unloading looks at the home of roots alone, so marking the root keeps its whole tree. A
    // template remains a template.
    if (root.gameObject().home_ == ObjectHome::Scene) root.gameObject().home_ = ObjectHome::Persistent;
}

void World::SetApplicationPaused(bool paused) {
    paused_ = paused;
    for (size_t i = 0; i < live_.size(); ++i) {
        if (Component* c = live_[i]) c->OnApplicationPause(paused);
    }
}

std::vector<GameObject*> World::RootObjects() const {
    std::vector<GameObject*> out;
    for (GameObject* go : roots_) {
        if (go->home_ != ObjectHome::Template) out.push_back(go);
    }
    return out;
}

// Searches depth first in root and sibling order and returns the first match. An inactive or
// destroyed object hides its whole subtree, and templates are left out.
GameObject* World::Find(std::string_view name) const {
    std::vector<const Transform*> stack;
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) {
        if ((*it)->home_ != ObjectHome::Template) stack.push_back(&(*it)->transform_);
    }
    while (!stack.empty()) {
        const Transform* t = stack.back();
        stack.pop_back();
        GameObject& go = t->gameObject();
        if (!go.ActiveSelf() || go.IsDestroyed()) continue;
        if (go.Name() == name) return &go;
        for (auto it = t->Children().rbegin(); it != t->Children().rend(); ++it) stack.push_back(*it);
    }
    return nullptr;
}

// Objects and components go to the world they belong to, even when another is current. Other
// targets use the current world, and without one nothing happens.
void Destroy(Object& target, float delaySeconds) {
    if (auto* go = dynamic_cast<GameObject*>(&target)) go->world().Destroy(target, delaySeconds);
    else if (auto* c = dynamic_cast<Component*>(&target)) c->world().Destroy(target, delaySeconds);
    else if (World* w = World::Current()) w->Destroy(target, delaySeconds);
}

GameObject& Instantiate(const GameObject& original, Transform* parent) {
    return original.world().Instantiate(original, parent);
}

}  // namespace engine
