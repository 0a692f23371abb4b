/*
 * Forwards a component's requests to the world of the object that owns it. transform() and world()
 * dereference owner_, so they need an attached component, while the calls for enabling and
 * routines test it first.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/TypeDefinition.h"
#include "engine/core/World.h"

namespace engine {

ENGINE_DEFINE_TYPE(Component)

Component::Component() = default;
Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }

void Component::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // Otherwise only the flag is stored; the world is not told about a component that has not been
    // awoken or whose object is inactive.
    if (!owner_ || !Has(kAwoken) || !owner_->ActiveInHierarchy()) return;
    if (enabled) owner_->world().EnableComponent(*this);
    else owner_->world().DisableComponent(*this);
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && owner_ && Has(kEnabledCalled) && owner_->ActiveInHierarchy();
}

// An override must not call this base version, or it would be marked as having no Update.
void Component::Update() { Set(kNoUpdate); }
void Component::LateUpdate() { Set(kNoLateUpdate); }
void Component::FixedUpdate() { Set(kNoFixedUpdate); }

RoutineId Component::StartRoutine(Routine routine) {
    if (!owner_ || !owner_->ActiveInHierarchy() || owner_->IsTemplate()) {
        Log::Warning("a routine of \"{}\" was not started: the object is inactive", owner_ ? owner_->Name() : "");
        return {};
    }
    return world().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
    if (owner_) world().Routines().Stop(id);
}

void Component::StopAllRoutines() {
    if (owner_) world().Routines().StopAll(*this);
}

}  // namespace engine
