#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace game {

class Key;
class Player;

// The root component of every level template. LevelManager keeps one live copy; the level's other parts
// (player, key, hostages) are reached through it.
class Level final : public engine::Component {
    ENGINE_TYPE(Level, engine::Component)

public:
    // Optional; when unset, looked up among the level's active descendants on first use and kept.
    engine::Ref<game::Player> player;
    // Optional the same way; a level may have none.
    engine::Ref<game::Key> key;

    // Raised when the copy starts, in the frame after it was built.
    engine::Event<> OnLevelLoaded;

    game::Player* Player();
    game::Key* Key();

    // Raises OnLevelLoaded, then switches the key off unless the level counter is a multiple of 3.
    void Start() override;

    static void DeclareFields(engine::FieldList<Level>& f);
};

}  // namespace game
