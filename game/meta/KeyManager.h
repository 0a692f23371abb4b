#pragma once

#include "engine/core/Component.h"

namespace game {

// Decides per level whether the level's key is offered or removed, and counts a collection.
class KeyManager : public engine::Component {
    ENGINE_TYPE(KeyManager, engine::Component)

public:
    // The reaction to a change of game state; LevelManager also calls it when a rebuilt level has started.
    void Instance_OnStateChanged();
    // Does exactly what Instance_OnStateChanged does.
    void Check();
};

}  // namespace game
