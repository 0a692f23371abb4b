#pragma once

#include "game/app/ASOInstaller.h"

namespace game {

// Starts the social-platform SDK: reports app activation at once if it is initialised, otherwise once its
// initialisation completes successfully. Binds nothing.
class SocialSdkInstaller final : public ASOInstaller {
    ENGINE_TYPE(SocialSdkInstaller, ASOInstaller)

public:
    void Install(IContainer& container) override;
};

}  // namespace game
