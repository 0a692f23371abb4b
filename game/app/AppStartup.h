#pragma once

#include "game/app/AMonoInstaller.h"

namespace game {

// Sits in the init scene's AppContainer list; its only work is to move on to the game scene before its
// first frame, once the application container has installed.
class AppStartup final : public AMonoInstaller {
    ENGINE_TYPE(AppStartup, AMonoInstaller)

public:
    static constexpr int kGameSceneBuildIndex = 1;

    void Install(IContainer& container) override;
    void Start() override;
};

}  // namespace game
