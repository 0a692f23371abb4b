/*
 * Waits destroyDuration seconds in a coroutine launched by Start, then shrinks the object to
 * nothing and removes it.
 */
#include "game/gameplay/Hammer.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeDefinition.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"

namespace game {

ENGINE_DEFINE_TYPE(Hammer)

void Hammer::DeclareFields(engine::FieldList<Hammer>& f) { f("destroyDuration", &Hammer::destroyDuration); }

void Hammer::Start() {
    // Set before the routine starts, because ShrinkAway awaits this member.
    wait = engine::Wait{destroyDuration};
    rigidbody = GetComponent<engine::Rigidbody>();
    StartRoutine(ShrinkAway());
}

engine::Routine Hammer::ShrinkAway() {
    co_await wait;
    engine::Tweens::Scale(transform(), 0.0f, kShrinkSeconds);
    // Scheduled as the shrink begins, not when it ends, so the delay must stay above
    // kShrinkSeconds.
    world().Destroy(gameObject(), kRemoveAfterShrinkStart);
}

}  // namespace game
