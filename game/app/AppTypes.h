#pragma once

namespace game {

// Registers the app root's components and data assets so scene and data files can name them.
void RegisterAppTypes();

}  // namespace game
