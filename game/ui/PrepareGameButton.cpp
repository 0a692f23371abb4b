/*
 * Adds its own handler to the inherited OnClick once the base button has started, and each click
 * is passed to GameManager::PrepareGame. Without a GameManager the click is logged as an error and
 * otherwise ignored.
 */
#include "game/ui/PrepareGameButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeDefinition.h"
#include "game/core/GameManager.h"

namespace game {

ENGINE_DEFINE_TYPE(PrepareGameButton)

void PrepareGameButton::Start() {
    Button::Start();
    OnClick.Add(this, &PrepareGameButton::Button_OnClick);
}

void PrepareGameButton::OnDestroy() {
    OnClick.Remove(this, &PrepareGameButton::Button_OnClick);
}

void PrepareGameButton::Button_OnClick() {
    GameManager* manager = GameManager::Instance();
    if (!manager) {
        engine::Log::Error("PrepareGameButton on \"{}\": there is no GameManager", gameObject().Name());
        return;
    }
    manager->PrepareGame();
}

}  // namespace game
