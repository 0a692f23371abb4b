/*
 * Adds DataAsset to the registry that type names resolve against.
 */
#include "engine/assets/AssetTypes.h"

#include "engine/assets/DataAsset.h"

namespace engine {

void RegisterAssetTypes() { TypeRegistry::Register<DataAsset>(); }

}  // namespace engine
