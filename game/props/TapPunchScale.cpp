/*
 * Each press runs two tween calls on the object's transform, and their order matters.
 */
#include "game/props/TapPunchScale.h"

#include "engine/core/TypeDefinition.h"
#include "engine/tween/Tweens.h"

namespace game {

ENGINE_DEFINE_TYPE(TapPunchScale)

void TapPunchScale::DeclareFields(engine::FieldList<TapPunchScale>& f) {
    f("_punch", &TapPunchScale::_punch)("_duration", &TapPunchScale::_duration)("_vibrato", &TapPunchScale::_vibrato)(
        "_elasticity", &TapPunchScale::_elasticity);
}

void TapPunchScale::OnPointerDown(const engine::PointerEventData&) {
    // Must come before the new punch, which would otherwise take a half-punched scale as its
    // resting one and let the size drift over repeated presses.
    engine::Tweens::Complete(transform(), false);
    engine::Tweens::PunchScale(transform(), _punch, _duration, _vibrato, _elasticity);
}

}  // namespace game
