#include "engine/assets/AssetTypes.h"

#include "engine/assets/DataAsset.h"

namespace engine {

void RegisterCoreTypes() { TypeRegistry::Register<DataAsset>(); }

}  // namespace engine
