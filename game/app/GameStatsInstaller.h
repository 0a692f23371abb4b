#pragma once

#include "game/app/ASOInstaller.h"

namespace game {

// Initialises the game-analytics SDK. Binds nothing.
class GameStatsInstaller final : public ASOInstaller {
    ENGINE_TYPE(GameStatsInstaller, ASOInstaller)

public:
    void Install(IContainer& container) override;
};

}  // namespace game
