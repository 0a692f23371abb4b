/*
 * Listens for state changes until the first one into Game, then unsubscribes and deactivates its
 * object; `subscribed` tells OnDestroy whether a listener is left to remove.
 */
#include "game/ui/TutorialSwitcher.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeDefinition.h"
#include "game/core/GameManager.h"

namespace game {

ENGINE_DEFINE_TYPE(TutorialSwitcher)

void TutorialSwitcher::Start() {
    if (GameManager* manager = GameManager::Instance()) {
        manager->OnStateChanged.Add(this, &TutorialSwitcher::GameManager_OnStateChanged);
        subscribed = true;
    }
}

void TutorialSwitcher::GameManager_OnStateChanged() {
    GameManager* manager = GameManager::Instance();
    // Changes into other states keep the subscription, so the tutorial stays up until play begins.
    if (!manager || manager->CurrentGameState() != GameState::Game) return;
    manager->OnStateChanged.Remove(this, &TutorialSwitcher::GameManager_OnStateChanged);
    subscribed = false;
    gameObject().SetActive(false);
}

void TutorialSwitcher::OnDestroy() {
    // False once Game has been entered, or when Start found no manager.
    if (!subscribed) return;
    if (GameManager* manager = GameManager::Instance()) {
        manager->OnStateChanged.Remove(this, &TutorialSwitcher::GameManager_OnStateChanged);
    }
    subscribed = false;
}

}  // namespace game
