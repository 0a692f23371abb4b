/*
 * Enters the animator component and its controller asset in the type registry, nothing else.
 */
#include "engine/anim/AnimTypes.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/TypeInfo.h"

namespace engine {

void RegisterAnimTypes() {
    TypeRegistry::Register<Animator>();
    TypeRegistry::Register<AnimatorController>();
}

}  // namespace engine
