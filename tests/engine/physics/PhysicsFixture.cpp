/*
 * Defines the probe's type once, outside the header that several tests include.
 */
#include "PhysicsFixture.h"

#include "engine/core/TypeDefinition.h"

namespace engine::test {
ENGINE_DEFINE_TYPE(ContactProbe)
}  // namespace engine::test
