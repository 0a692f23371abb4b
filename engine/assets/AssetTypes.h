#pragma once

namespace engine {

// Registers the engine types of core and assets that files may name (data assets and core components).
// Other engine libraries and the game register theirs with their own Register...Types().
void RegisterCoreTypes();

}  // namespace engine
