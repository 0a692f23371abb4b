#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Routine;
struct RoutineId;
// Defined by the physics module; the hooks only pass them on.
class Collider;
struct Collision;

// The base of every behaviour attached to a game object. The engine calls the hooks below; each comment
// says when. "Active" means the object is active in the hierarchy; "enabled" is this component's own flag.
class Component : public Object {
    ENGINE_TYPE(Component, Object)

public:
    Component();
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    // Destroy was asked for this component or an object above it; it is deleted at the end of the frame.
    bool IsDestroyed() const { return Has(kDestroyed); }

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;

    // Once, when created on an active object (or when the object first becomes active): "when created".
    virtual void Awake() {}
    // After Awake, and each time the component becomes active and enabled again.
    virtual void OnEnable() {}
    // Once, at the beginning of the first frame that begins after creation, before that frame's fixed steps
    // and Update; deferred while the component is inactive or disabled.
    virtual void Start() {}
    // The base versions mark the component so the engine stops calling them: only overrides cost a call.
    // None of the frame hooks (nor a pending Start) runs once Destroy was asked for the component or an
    // object above it.
    virtual void Update();
    virtual void LateUpdate();
    virtual void FixedUpdate();
    virtual void OnDisable() {}
    // At the end of the frame of Destroy, for components that ran Awake.
    virtual void OnDestroy() {}
    // Raised after a fixed step, once per newly touching pair / new overlap (physics module).
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnJointBreak(float /*breakForce*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}

    // What the component's fields alone show to be wrong, one line per fault ("executionTime must be above
    // 0, found 0"). The loader asks once a file that makes or overrides the component has its references
    // resolved, and fails the file with each line at that place; components made in code are not asked, so
    // a type still guards its hooks against the same faults.
    virtual void CheckFields(std::vector<std::string>& /*problems*/) const {}

    // Runs the routine until its first wait, then resumes it each frame after Update as its waits end.
    // Routines stop when the object is deactivated or destroyed.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

private:
    friend class World;
    friend class GameObject;

    enum Flag : uint32_t {
        kAwoken = 1u << 0,
        kStarted = 1u << 1,
        kEnabledCalled = 1u << 2,  // OnEnable ran and OnDisable has not yet
        kNoUpdate = 1u << 3,
        kNoLateUpdate = 1u << 4,
        kNoFixedUpdate = 1u << 5,
        kDestroyed = 1u << 6,  // Destroy was asked for; deleted at the end of the frame
        kStartQueued = 1u << 7,
    };
    bool Has(Flag f) const { return (flags_ & f) != 0; }
    void Set(Flag f) { flags_ |= f; }
    void Clear(Flag f) { flags_ &= ~static_cast<uint32_t>(f); }

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    uint32_t flags_ = 0;
    size_t liveIndex_ = SIZE_MAX;  // slot in the world's list of enabled components
};

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {

template <typename T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInParent() const {
    return owner_->GetComponentInParent<T>();
}

}  // namespace engine
