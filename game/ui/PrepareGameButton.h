#pragma once

#include "game/ui/Button.h"

namespace game {

// A button that leads back to the start position (GameManager::PrepareGame): the losing screen's tap
// target, which brings back the same level.
class PrepareGameButton : public Button {
    ENGINE_TYPE(PrepareGameButton, Button)

public:
    void Start() override;
    void OnDestroy() override;

private:
    void Button_OnClick();
};

}  // namespace game
