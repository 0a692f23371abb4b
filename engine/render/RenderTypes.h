#pragma once

namespace engine {

// Registers the drawing components and the Material asset type that files may name.
void RegisterRenderTypes();

}  // namespace engine
