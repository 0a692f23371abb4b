#pragma once

namespace engine {

// Registers the animation types that files may name: Animator and the AnimatorController data asset.
void RegisterAnimTypes();

}  // namespace engine
