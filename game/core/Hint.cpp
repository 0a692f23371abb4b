/*
 * Ties a hint's subscription to its enabled time: OnDisable must undo what OnEnable adds, since
 * the relay's static event does not end with the hint.
 */
#include "game/core/Hint.h"

#include "engine/core/TypeDefinition.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameInput.h"

namespace game {

ENGINE_DEFINE_TYPE(Hint)

void Hint::DeclareFields(engine::FieldList<Hint>& f) {
    f("text", &Hint::text)("handImage", &Hint::handImage)("targetPoint", &Hint::targetPoint);
}

void Hint::OnEnable() { GameInput::OnPointerUp.Add(this, &Hint::OnPointerUp); }

void Hint::OnDisable() { GameInput::OnPointerUp.Remove(this, &Hint::OnPointerUp); }

}  // namespace game
