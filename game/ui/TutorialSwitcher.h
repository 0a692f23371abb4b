#pragma once

#include "engine/core/Component.h"

namespace game {

// Sits on the tutorial's root object and switches it off for good on the first entry into Game.
class TutorialSwitcher : public engine::Component {
    ENGINE_TYPE(TutorialSwitcher, engine::Component)

public:
    void Start() override;
    void OnDestroy() override;

private:
    void GameManager_OnStateChanged();

    bool subscribed = false;
};

}  // namespace game
