#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/ui/CanvasGroupBased.h"

namespace engine {
class GameObject;
}

namespace game {

// A row of key icons showing how many keys are held: the in-game indicator that fades in on a pickup,
// and the chest room's own.
class KeysIndicator : public CanvasGroupBased {
    ENGINE_TYPE(KeysIndicator, CanvasGroupBased)

public:
    // One icon per slot, in slot order.
    std::vector<engine::Ref<engine::GameObject>> keys;

    // Icon i is shown exactly when i is below the number of keys held.
    void UpdateInfo();

    static void DeclareFields(engine::FieldList<KeysIndicator>& f);
};

}  // namespace game
