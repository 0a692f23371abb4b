#pragma once

#include "engine/core/Component.h"
#include "game/app/IInstaller.h"

namespace game {

// An installer that lives in a scene, listed by a container's _monoInstallers.
class AMonoInstaller : public engine::Component, public IInstaller {
    ENGINE_TYPE(AMonoInstaller, engine::Component)
};

}  // namespace game
