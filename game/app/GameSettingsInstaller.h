#pragma once

#include "game/app/ASOInstaller.h"

namespace game {

// Makes the GameSettings from <config folder>/settings.json (which applies them) and binds it.
class GameSettingsInstaller final : public ASOInstaller {
    ENGINE_TYPE(GameSettingsInstaller, ASOInstaller)

public:
    void Install(IContainer& container) override;
};

}  // namespace game
