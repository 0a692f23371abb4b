#include "game/core/Level.h"

#include "engine/core/TypeDefinition.h"
#include "game/core/Statistics.h"

namespace game {

ENGINE_DEFINE_TYPE(Level)

void Level::DeclareFields(engine::FieldList<Level>& f) { f("player", &Level::player)("key", &Level::key); }

void Level::Start() {
    OnLevelLoaded.Invoke();
    if (Statistics::Level() % 3 != 0) {
        if (game::Key* levelKey = Key()) levelKey->gameObject().SetActive(false);
    }
}

}  // namespace game
