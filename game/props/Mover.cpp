/*
 * Exposes axis to data files by name; MoverBase supplies all motion.
 */
#include "game/props/Mover.h"

#include "engine/core/TypeDefinition.h"

namespace game {

ENGINE_DEFINE_TYPE(Mover)

void Mover::DeclareFields(engine::FieldList<Mover>& f) { f("axis", &Mover::axis); }

}  // namespace game
