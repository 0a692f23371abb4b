#pragma once

namespace game {

// Registers the orchestrators' components (the game manager, the level manager, the level root) so scene
// and template files can name them. Each feature folder registers its own; app/Registration.cpp calls all.
void RegisterGameCoreTypes();

}  // namespace game
