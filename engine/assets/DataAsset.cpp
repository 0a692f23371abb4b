/*
 * Supplies the out-of-line type definition that DataAsset's class declaration needs.
 */
#include "engine/assets/DataAsset.h"

#include "engine/core/TypeDefinition.h"

namespace engine {

ENGINE_DEFINE_TYPE(DataAsset)

}  // namespace engine
