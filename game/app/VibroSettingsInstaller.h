#pragma once

#include "game/app/ASOInstaller.h"

namespace game {

// Makes the VibroSettings (which loads the stored setting) and binds it under VibroSettings.
class VibroSettingsInstaller final : public ASOInstaller {
    ENGINE_TYPE(VibroSettingsInstaller, ASOInstaller)

public:
    void Install(IContainer& container) override;
};

}  // namespace game
