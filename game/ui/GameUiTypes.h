#pragma once

namespace game {

// Registers the screens, their buttons and the tutorial's components so scene and template files can name
// them. (The engine's interface types are engine::RegisterUiTypes.)
void RegisterGameUiTypes();

}  // namespace game
