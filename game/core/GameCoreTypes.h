#pragma once

namespace game {

// Registers the components of the game core and of the scene components it drives, so that scene and
// template files can name them.
void RegisterGameCoreTypes();

}  // namespace game
