/*
 * Switches between the entry page and the chest room. Showing the screen resets it to the entry
 * page and subscribes to the button; the tap unsubscribes, hides the page and enables the room.
 */
#include "game/meta/ChestScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeDefinition.h"
#include "game/meta/KeysMiniGameHandler.h"
#include "game/ui/Button.h"

namespace game {

ENGINE_DEFINE_TYPE(ChestScreen)

void ChestScreen::DeclareFields(engine::FieldList<ChestScreen>& f) {
    f("chestRoomButton", &ChestScreen::chestRoomButton)("firstScreen", &ChestScreen::firstScreen)(
        "secondScreen", &ChestScreen::secondScreen);
}

void ChestScreen::Enable(bool enabled) {
    CanvasGroupBased::Enable(enabled);
    // Hiding leaves the pages and the button's listener as they are.
    if (!enabled) return;
    if (engine::GameObject* entry = firstScreen.Get()) entry->SetActive(true);
    if (KeysMiniGameHandler* room = secondScreen.Get()) room->Enable(false);
    if (Button* button = chestRoomButton.Get()) button->OnClick.Add(this, &ChestScreen::ChestRoomButton_OnClick);
}

void ChestScreen::ChestRoomButton_OnClick() {
    // Dropped at the tap because the next showing adds it again.
    if (Button* button = chestRoomButton.Get()) button->OnClick.Remove(this, &ChestScreen::ChestRoomButton_OnClick);
    if (engine::GameObject* entry = firstScreen.Get()) entry->SetActive(false);
    if (KeysMiniGameHandler* room = secondScreen.Get()) room->Enable(true);
}

}  // namespace game
