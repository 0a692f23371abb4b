/*
 * Caches the ammunition of the live level's player so other code can ask for it without walking
 * level and player. Start subscribes one handler to game state changes and stage loads, then runs
 * it once for whatever is already loaded; OnDestroy takes the subscriptions back.
 */
#include "game/gameplay/GunManager.h"

#include "engine/core/TypeDefinition.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/gameplay/Ammunition.h"
#include "game/gameplay/Player.h"

namespace game {

ENGINE_DEFINE_TYPE(GunManager)

void GunManager::DeclareFields(engine::FieldList<GunManager>& f) { f("currentGun", &GunManager::currentGun); }

void GunManager::Start() {
    GameManager* manager = GameManager::Instance();
    LevelManager* levels = LevelManager::Instance();
    // Both managers must exist or neither event is subscribed, so the single flag speaks for the
    // pair.
    if (manager && levels) {
        manager->OnStateChanged.Add(this, &GunManager::FindCurrentGun);
        levels->OnStageLoaded.Add(this, &GunManager::FindCurrentGun);
        subscribed = true;
    }
    FindCurrentGun();
}

void GunManager::OnDestroy() {
    if (!subscribed) return;
    // The managers are looked up again because either may already be gone at teardown.
    if (GameManager* manager = GameManager::Instance()) manager->OnStateChanged.Remove(this, &GunManager::FindCurrentGun);
    if (LevelManager* levels = LevelManager::Instance()) levels->OnStageLoaded.Remove(this, &GunManager::FindCurrentGun);
}

void GunManager::FindCurrentGun() {
    const GameManager* manager = GameManager::Instance();
    const LevelManager* levels = LevelManager::Instance();
    if (!manager || !levels) return;
    const GameState state = manager->CurrentGameState();
    // In other states, or without a player, the last gun found is kept rather than cleared.
    if (state != GameState::Main && state != GameState::Game) return;
    Level* level = levels->CurrentLevelContainer();
    Player* player = level ? level->Player() : nullptr;
    if (player) currentGun = player->Ammunition();
}

}  // namespace game
