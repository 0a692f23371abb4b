#pragma once

namespace game {

// Registers the aiming, projectile, rope and hostage components so scene and template files can name them.
void RegisterGameplayTypes();

}  // namespace game
