/*
 * Finds a level's player and key on demand and works out positions afresh on each call, so they
 * follow a moved level.
 */
#include "game/core/Level.h"

#include "engine/core/TypeDefinition.h"
#include "game/base/Statistics.h"
#include "game/gameplay/Ammunition.h"
#include "game/gameplay/Player.h"
#include "game/meta/Key.h"

namespace game {

ENGINE_DEFINE_TYPE(Level)

void Level::DeclareFields(engine::FieldList<Level>& f) {
    f("player", &Level::player)("key", &Level::key)("playArea", &Level::playArea);
}

glm::vec4 Level::WorldPlayArea() const {
    const glm::vec3 at = transform().Position();
    // Only the root's position counts, not its rotation or scale: at (10, 2) the default area
    // becomes 4.1, -7, 15.9, 8.3.
    return playArea + glm::vec4(at.x, at.y, at.x, at.y);
}

game::Player* Level::Player() {
    if (!player) player = GetComponentInChildren<game::Player>();
    return player.Get();
}

game::Key* Level::Key() {
    if (!key) key = GetComponentInChildren<game::Key>();
    return key.Get();
}

glm::vec3 Level::ThrowOrigin() {
    game::Player* thrower = Player();
    if (!thrower) return transform().Position();
    const game::Ammunition* weapon = thrower->Ammunition();
    const engine::Transform* shootPos = weapon ? weapon->ShootPos() : nullptr;
    return shootPos ? shootPos->Position() : thrower->transform().Position();
}

void Level::Start() {
    started = true;
    // LevelManager::LevelLoaded can run inside this call, before the key is switched off below.
    OnLevelLoaded.Invoke();
    // Counters 3 and 6 keep the key; 4 and 5 hide it.
    if (Statistics::Level() % 3 != 0) {
        if (game::Key* levelKey = Key()) levelKey->gameObject().SetActive(false);
    }
}

}  // namespace game
