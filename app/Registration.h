#pragma once

namespace ropeshot {

// Registers every type that scene, template and level files can name: the engine's, then the game's.
void RegisterAllTypes();

}  // namespace ropeshot
