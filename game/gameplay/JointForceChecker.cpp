/*
 * Each break callback becomes one info line that holds the bare force value.
 */
#include "game/gameplay/JointForceChecker.h"

#include "engine/core/Log.h"
#include "engine/core/TypeDefinition.h"

namespace game {

ENGINE_DEFINE_TYPE(JointForceChecker)

void JointForceChecker::OnJointBreak(float breakForce) { engine::Log::Info("{}", breakForce); }

}  // namespace game
