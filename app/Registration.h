#pragma once

namespace ropeshot {

// Registers every type that scene, template and level files can name: the engine's, then the game's, each
// library or folder through its own Register...Types().
void RegisterAllTypes();

}  // namespace ropeshot
