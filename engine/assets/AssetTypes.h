#pragma once

namespace engine {

// Registers DataAsset, the base of every data asset, so files can name it. The other engine libraries
// register theirs with their own Register...Types(); app/Registration.cpp calls them all.
void RegisterAssetTypes();

}  // namespace engine
