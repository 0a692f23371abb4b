#pragma once

#include "engine/core/Ref.h"
#include "game/app/MonoContainer.h"

namespace game {

// The container of one scene: asks the AppContainer (or the editor's custom top) for what it lacks, and is
// the default top of every other MonoContainer of the scene.
class SceneContainer final : public MonoContainer {
    ENGINE_TYPE(SceneContainer, MonoContainer)

public:
    // The last SceneContainer installed; nullptr before that and once it has been destroyed.
    static SceneContainer* Instance() { return _instance.Get(); }

    void Install() override;
    void CreateContainer() override;

private:
    static engine::Ref<SceneContainer> _instance;
};

}  // namespace game
