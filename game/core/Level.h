#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/gameplay/Player.h"
#include "game/meta/Key.h"

namespace game {

// The root component of every level template. LevelManager keeps one live copy; the level's other parts
// (player, key, hostages) are reached through it. The lookups stay inline for the components below the
// core that read them.
class Level final : public engine::Component {
    ENGINE_TYPE(Level, engine::Component)

public:
    // Optional; when unset, looked up among the level's active descendants on first use and kept.
    engine::Ref<game::Player> player;
    // Optional the same way; a level may have none.
    engine::Ref<game::Key> key;

    // Raised when the copy starts, in the frame after it was built.
    engine::Event<> OnLevelLoaded;

    game::Player* Player() {
        if (!player) player = GetComponentInChildren<game::Player>();
        return player.Get();
    }
    game::Key* Key() {
        if (!key) key = GetComponentInChildren<game::Key>();
        return key.Get();
    }

    // Raises OnLevelLoaded, then switches the key off unless the level counter is a multiple of 3.
    void Start() override;

    static void DeclareFields(engine::FieldList<Level>& f);
};

}  // namespace game
