#pragma once

namespace game {

// Registers the components of the keys, the chest room, the skin catalogue and the shop window so scene
// and template files can name them.
void RegisterMetaTypes();

}  // namespace game
