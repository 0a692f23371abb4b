/*
 * Awake stores the creation time and FixedUpdate compares the age with _lifeTime. With a _lifeTime
 * of 0, the object goes at the first physics step where time has advanced.
 */
#include "game/props/SelfDestructOnTime.h"

#include "engine/core/TypeDefinition.h"
#include "engine/core/World.h"

namespace game {

ENGINE_DEFINE_TYPE(SelfDestructOnTime)

void SelfDestructOnTime::DeclareFields(engine::FieldList<SelfDestructOnTime>& f) {
    f("_lifeTime", &SelfDestructOnTime::_lifeTime);
}

void SelfDestructOnTime::Awake() { _startTime = world().GetTime().TimeSeconds(); }

void SelfDestructOnTime::FixedUpdate() {
    if (world().GetTime().TimeSeconds() - _startTime > static_cast<double>(_lifeTime)) world().Destroy(gameObject());
}

}  // namespace game
