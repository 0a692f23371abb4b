#pragma once

#include "engine/assets/DataAsset.h"
#include "game/app/IInstaller.h"

namespace game {

// An installer kept as a data asset (data/*.json), listed by a container's _soInstallers.
class ASOInstaller : public engine::DataAsset, public IInstaller {
    ENGINE_TYPE(ASOInstaller, engine::DataAsset)
};

}  // namespace game
