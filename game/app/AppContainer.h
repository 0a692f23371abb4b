#pragma once

#include "engine/core/Ref.h"
#include "game/app/MonoContainer.h"

namespace game {

// The root of the chain: the application-wide services, installed once in the init scene and kept across
// scene loads. Its top container is the editor's _topContainer (normally none).
class AppContainer final : public MonoContainer {
    ENGINE_TYPE(AppContainer, MonoContainer)

public:
    // The last AppContainer installed; nullptr before that and once it has been destroyed.
    static AppContainer* Instance() { return _instance.Get(); }

    // Becomes the instance and survives scene loads, then installs as every container does.
    void Install() override;
    void CreateContainer() override;

private:
    static engine::Ref<AppContainer> _instance;
};

}  // namespace game
