#pragma once

namespace game {

// Registers the skin catalogue's components so scene and template files can name them.
void RegisterMetaTypes();

}  // namespace game
