/*
 * Keeps PointerProbe's type definition in one translation unit, outside the shared header.
 */
#include "UiFixture.h"

#include "engine/core/TypeDefinition.h"

namespace engine::test {

ENGINE_DEFINE_TYPE(PointerProbe)

}  // namespace engine::test
