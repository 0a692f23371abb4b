#pragma once

namespace engine {

// Registers the interface components that files may name.
void RegisterUiTypes();

}  // namespace engine
