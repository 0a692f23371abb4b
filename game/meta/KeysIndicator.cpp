/*
 * Switches the key icons on or off from the stored key count each time a caller asks for an
 * update.
 */
#include "game/meta/KeysIndicator.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeDefinition.h"
#include "game/base/Statistics.h"

namespace game {

ENGINE_DEFINE_TYPE(KeysIndicator)

void KeysIndicator::DeclareFields(engine::FieldList<KeysIndicator>& f) { f("keys", &KeysIndicator::keys); }

void KeysIndicator::UpdateInfo() {
    const int32_t held = Statistics::Keys();
    for (size_t i = 0; i < keys.size(); ++i) {
        // With 2 keys held, icons 0 and 1 are on and icon 2 is off; an unset slot is skipped.
        if (engine::GameObject* icon = keys[i].Get()) icon->SetActive(static_cast<int32_t>(i) < held);
    }
}

}  // namespace game
