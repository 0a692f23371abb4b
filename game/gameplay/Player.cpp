#include "game/gameplay/Player.h"

#include "engine/core/TypeDefinition.h"

namespace game {

ENGINE_DEFINE_TYPE(Player)

void Player::EnableAiming(bool value) { aiming = value; }

// The dance's animation parameters go to the character's animator, which the player does not have yet.
void Player::EnableDance() { aiming = false; }

}  // namespace game
