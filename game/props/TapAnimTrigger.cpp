/*
 * Awake settles which animator to use, and each press then sets the trigger on it if there is one.
 */
#include "game/props/TapAnimTrigger.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeDefinition.h"

namespace game {

ENGINE_DEFINE_TYPE(TapAnimTrigger)

void TapAnimTrigger::DeclareFields(engine::FieldList<TapAnimTrigger>& f) {
    f("_triggerKey", &TapAnimTrigger::_triggerKey)("_animator", &TapAnimTrigger::_animator);
}

void TapAnimTrigger::Awake() {
    if (_animator) return;
    _animator = GetComponentInChildren<engine::Animator>(true);
    // Logged even when the search succeeded: the warning reports the unset field, not a failed
    // search.
    engine::Log::Warning("Animator not set (TapAnimTrigger on \"{}\")", gameObject().Name());
}

void TapAnimTrigger::OnPointerDown(const engine::PointerEventData&) {
    if (engine::Animator* animator = _animator.Get()) animator->SetTrigger(_triggerKey);
}

}  // namespace game
