#pragma once

namespace game {

// Registers the level props' components and data assets so scene, template and data files can name them.
void RegisterPropsTypes();

}  // namespace game
