/*
 * Turns each save reported by HostageManager into a figure under the current level, and clears the
 * figures when the game state becomes Main. Both handlers are subscribed in Start and share the
 * figure list and currentCreatePointNumber, which is the index of the next spot. Reset shares the
 * cleanup but leaves that index alone.
 */
#include "game/gameplay/SavedHostagesManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeDefinition.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/gameplay/HostageManager.h"
#include "game/gameplay/SavedHostage.h"

namespace game {

ENGINE_DEFINE_TYPE(SavedHostagesManager)

void SavedHostagesManager::DeclareFields(engine::FieldList<SavedHostagesManager>& f) {
    f("savedHostagePrefab", &SavedHostagesManager::savedHostagePrefab)("createPoints", &SavedHostagesManager::createPoints)(
        "liftingHeight", &SavedHostagesManager::liftingHeight)("hostageManager", &SavedHostagesManager::hostageManager);
}

void SavedHostagesManager::Awake() { savedHostages.clear(); }

void SavedHostagesManager::Start() {
    if (GameManager* manager = GameManager::Instance()) {
        manager->OnStateChanged.Add(this, &SavedHostagesManager::GameManager_OnStateChanged);
    }
    if (game::HostageManager* tally = hostageManager.Get()) {
        tally->OnHostageSaved.Add(this, &SavedHostagesManager::HostageManager_OnHostageSaved);
    }
}

std::vector<SavedHostage*> SavedHostagesManager::SavedHostages() const {
    std::vector<SavedHostage*> out;
    for (const engine::Ref<SavedHostage>& figure : savedHostages) {
        // References that no longer resolve are skipped, so the result can be shorter than the
        // stored list.
        if (SavedHostage* f = figure.Get()) out.push_back(f);
    }
    return out;
}

void SavedHostagesManager::HostageManager_OnHostageSaved() {
    const SavedHostage* prefab = savedHostagePrefab.Get();
    const LevelManager* levels = LevelManager::Instance();
    Level* level = levels ? levels->CurrentLevelContainer() : nullptr;
    // Returns before the counter moves, so a save without a prefab or level uses up no spot.
    if (!prefab || !level) return;
    const auto spot = static_cast<size_t>(currentCreatePointNumber);
    const engine::GameObject* at = spot < createPoints.size() ? createPoints[spot].Get() : nullptr;
    // Covers an index past the end as well as an empty entry. With three points the fourth save
    // has index 3, logs, and moves the counter to 4.
    if (!at) {
        // A save beyond the last spot has no place to stand.
        if (!spotsReported) {
            engine::Log::Error("SavedHostagesManager on \"{}\": no create point {} for the figure of this save",
                               gameObject().Name(), currentCreatePointNumber);
        }
        // Keeps further saves without a spot from repeating the error until the next return to
        // Main.
        spotsReported = true;
        ++currentCreatePointNumber;
        return;
    }
    engine::GameObject& copy = world().Instantiate(prefab->gameObject(), &level->transform());
    SavedHostage* figure = copy.GetComponent<SavedHostage>();
    // Stored before the event is raised, so listeners already find the figure in SavedHostages().
    savedHostages.emplace_back(figure);
    // The spot is copied as a world position because the figure's parent is the level, not the
    // spot. It must precede the tween, which changes only the height.
    copy.transform().SetPosition(at->transform().Position());
    engine::Tweens::MoveY(copy.transform(), liftingHeight, kLiftSeconds);
    OnSavedHostageSurfaced.Invoke(figure);
    ++currentCreatePointNumber;
}

void SavedHostagesManager::GameManager_OnStateChanged() {
    const GameManager* manager = GameManager::Instance();
    // Other state changes leave figures and counter untouched.
    if (!manager || manager->CurrentGameState() != GameState::Main) return;
    DestroyFigures();
    currentCreatePointNumber = 0;
    spotsReported = false;
}

void SavedHostagesManager::Reset() { DestroyFigures(); }

void SavedHostagesManager::DestroyFigures() {
    for (const engine::Ref<SavedHostage>& figure : savedHostages) {
        if (SavedHostage* f = figure.Get()) world().Destroy(f->gameObject());
    }
    savedHostages.clear();
}

}  // namespace game
