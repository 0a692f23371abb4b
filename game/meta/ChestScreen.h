#pragma once

#include "engine/core/Ref.h"
#include "game/ui/CanvasGroupBased.h"

namespace engine {
class GameObject;
}

namespace game {

class Button;
class KeysMiniGameHandler;

// The chest room's entry screen: the level-complete screen shows it when three keys are held and a skin is
// still locked; its one button opens the room. The state machine hides it on every return to Main.
class ChestScreen : public CanvasGroupBased {
    ENGINE_TYPE(ChestScreen, CanvasGroupBased)

public:
    engine::Ref<game::Button> chestRoomButton;
    // The entry page.
    engine::Ref<engine::GameObject> firstScreen;
    // The room.
    engine::Ref<game::KeysMiniGameHandler> secondScreen;

    // Showing puts up the entry page with the room hidden and listens to the entry button once more (a
    // second showing before the tap makes the tap run twice; the room then sets itself up only once).
    void Enable(bool enabled) override;

    static void DeclareFields(engine::FieldList<ChestScreen>& f);

private:
    void ChestRoomButton_OnClick();
};

}  // namespace game
