#include "game/core/LevelManager.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/TypeDefinition.h"
#include "engine/core/World.h"
#include "engine/store/Prefs.h"
#include "game/ads_analytics/MyAnalyticsManager.h"
#include "game/app/VibroSettings.h"
#include "game/base/Constants.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/gameplay/HostageManager.h"
#include "game/gameplay/Player.h"
#include "game/meta/KeyManager.h"

namespace game {

ENGINE_DEFINE_TYPE(LevelManager)

void LevelManager::DeclareFields(engine::FieldList<LevelManager>& f) {
    f("levels", &LevelManager::levels)("levelsWithoutTutotials", &LevelManager::levelsWithoutTutotials)(
        "levelParent", &LevelManager::levelParent)("keyManager", &LevelManager::keyManager)("debug", &LevelManager::debug)(
        "debugLevel", &LevelManager::debugLevel);
}

void LevelManager::Awake() {
    if (instance && instance != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
}

void LevelManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void LevelManager::Start() {
    if (!levelParent) engine::Log::Error("LevelManager on \"{}\": levelParent is not set", gameObject().Name());
    if (!keyManager) engine::Log::Error("LevelManager on \"{}\": keyManager is not set", gameObject().Name());
    if (GameManager* manager = GameManager::Instance()) {
        manager->OnStateChanged.Add(this, &LevelManager::OnStateChanged);
        if (game::HostageManager* hostages = manager->HostageManager()) {
            hostages->OnHostagesSaved.Add(this, &LevelManager::OnStageComplete);
        }
    } else {
        engine::Log::Error("LevelManager on \"{}\": the scene has no GameManager", gameObject().Name());
    }
    ReadStoredLevelNumber();
    allLevelsCompleted = engine::Prefs::GetInt(Constants::StoreKeyNames::ALL_LEVELS_COMPLETED, 0) == 1;
    MyAnalyticsManager::SetUniqueLevelsCount(static_cast<int>(levels.size()));
    // Nothing to destroy yet, and no subscription: the first level of a launch raises no OnStageLoaded.
    BuildLevel();
    MyAnalyticsManager::LevelStart(currentLevelNumber, kLevelDifficulty);
}

void LevelManager::ChangeLevel() {
    if (Level* live = currentLevelContainer.Get()) engine::Destroy(live->gameObject());
    BuildLevel();
    if (Level* built = currentLevelContainer.Get()) built->OnLevelLoaded.Add(this, &LevelManager::LevelLoaded);
}

void LevelManager::RestartLevel() { ChangeLevel(); }

void LevelManager::BuildLevel() {
    Level* source = ChooseTemplate();
    if (!source) {
        currentLevelContainer.Reset();
        return;
    }
    engine::Transform* parent = levelParent ? &levelParent->transform() : nullptr;
    Level& copy = world().Instantiate(*source, parent);
    if (parent) copy.transform().SetPosition(parent->Position());
    currentLevelContainer = &copy;
}

Level* LevelManager::OverrideTemplate() {
    engine::GameObject* root = world().Service<engine::AssetDatabase>().Template(levelOverride);
    if (!root) {
        engine::Log::Error("LevelManager: the level \"{}\" cannot be loaded", levelOverride);
        return nullptr;
    }
    Level* level = root->GetComponent<Level>();
    if (!level) engine::Log::Error("LevelManager: the level \"{}\" has no Level component at its root", levelOverride);
    return level;
}

Level* LevelManager::ChooseTemplate() {
    if (!levelOverride.empty()) return OverrideTemplate();
    if (debug) {
        const bool inRange = debugLevel >= 0 && debugLevel < static_cast<int>(levels.size());
        Level* chosen = inRange ? levels[static_cast<size_t>(debugLevel)].Get() : nullptr;
        if (!chosen) {
            engine::Log::Error("LevelManager on \"{}\": debugLevel {} names no template of levels ({} entries)",
                               gameObject().Name(), debugLevel, levels.size());
        }
        return chosen;
    }
    const auto& active = allLevelsCompleted ? levelsWithoutTutotials : levels;
    const char* listName = allLevelsCompleted ? "levelsWithoutTutotials" : "levels";
    if (active.empty()) {
        engine::Log::Error("LevelManager on \"{}\": {} is empty, no level to build", gameObject().Name(), listName);
        return nullptr;
    }
    // A stored index outside the active list (say, the lists were shortened by an update) plays the list's
    // first entry, and that index is stored, so the next win advances from there rather than jumping back.
    if (currentLevelNumber < 0 || currentLevelNumber >= static_cast<int>(active.size())) {
        engine::Log::Warning("LevelManager: stored level index {} is outside {} ({} entries); playing index 0",
                             currentLevelNumber, listName, active.size());
        currentLevelNumber = 0;
        StoreLevelNumber();
    }
    Level* chosen = active[static_cast<size_t>(currentLevelNumber)].Get();
    if (!chosen) {
        engine::Log::Error("LevelManager on \"{}\": {}[{}] is not set", gameObject().Name(), listName,
                           currentLevelNumber);
    }
    return chosen;
}

void LevelManager::OnStateChanged() {
    const GameManager* manager = GameManager::Instance();
    if (!manager) return;
    switch (manager->CurrentGameState()) {
        case GameState::Main:
            ReadStoredLevelNumber();
            ChangeLevel();
            break;
        case GameState::Complete:
            if (!debug && levelOverride.empty()) StoreLevelNumber();
            break;
        case GameState::Game:
        case GameState::Losing: break;
    }
}

void LevelManager::LevelLoaded() {
    OnStageLoaded.Invoke();
    OnLevelTransition.Invoke(false);
    if (Level* live = currentLevelContainer.Get()) live->OnLevelLoaded.Remove(this, &LevelManager::LevelLoaded);
    MyAnalyticsManager::LevelStart(currentLevelNumber, kLevelDifficulty);
    if (game::KeyManager* keys = keyManager.Get()) keys->Instance_OnStateChanged();
}

// Everything a win changes goes to disk in one save, before the win is reported anywhere: saved as two
// commits (the index, then GameManager's level counter) with the analytics report ahead of both, a process
// killed in between lost an announced win for good, or played the next level under the old counter. The
// report says what it said before: nothing in between starts a level or changes what it reads.
void LevelManager::OnStageComplete() {
    savingWin_ = true;
    IncreaseLevelNumber();
    if (Level* live = currentLevelContainer.Get()) {
        if (game::Player* player = live->Player()) player->EnableDance();
    }
    // GameManager enters Complete here, its handlers still seeing the counter of the level won, then counts
    // the win and saves it with the index; then it plays its own success pattern (with vibration on the
    // pattern plays twice).
    OnLevelCompleted.Invoke();
    savingWin_ = false;
    // What no one saved yet: all of the win when GameManager did not count it.
    engine::Prefs::Save();
    MyAnalyticsManager::LevelWin(0);
    VibroSettings::PlayHaptic(engine::HapticPattern::Success);
}

void LevelManager::IncreaseLevelNumber() {
    if (allLevelsCompleted) {
        currentLevelNumber = RandomPoolIndex();
    } else if (currentLevelNumber > static_cast<int>(levels.size()) - 2) {
        currentLevelNumber = RandomPoolIndex();
        // Written now, saved with the index.
        engine::Prefs::SetInt(Constants::StoreKeyNames::ALL_LEVELS_COMPLETED, 1);
        allLevelsCompleted = true;
    } else {
        ++currentLevelNumber;
    }
    StoreLevelNumber();
}

// The last two entries of the pool are never drawn, and the same index may come twice in a row. A pool of
// fewer than three entries would leave that range empty; it is then drawn over whole.
int LevelManager::RandomPoolIndex() {
    const int size = static_cast<int>(levelsWithoutTutotials.size());
    const int end = size >= 3 ? size - 2 : size;
    return world().GetRandom().Range(0, end);
}

void LevelManager::ReadStoredLevelNumber() {
    currentLevelNumber = engine::Prefs::GetInt(Constants::StoreKeyNames::CURRENT_LEVEL_NUMBER, 0);
}

void LevelManager::StoreLevelNumber() const {
    engine::Prefs::SetInt(Constants::StoreKeyNames::CURRENT_LEVEL_NUMBER, currentLevelNumber);
    // During a win the index waits for the one save of everything the win changes.
    if (!savingWin_) engine::Prefs::Save();
}

}  // namespace game
