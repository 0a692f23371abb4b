/*
 * Defines the component's type and declares its single data field, the template list.
 */
#include "game/core/LevelShower.h"

#include "engine/core/TypeDefinition.h"
#include "game/core/Level.h"

namespace game {

ENGINE_DEFINE_TYPE(LevelShower)

void LevelShower::DeclareFields(engine::FieldList<LevelShower>& f) { f("Levels", &LevelShower::Levels); }

}  // namespace game
