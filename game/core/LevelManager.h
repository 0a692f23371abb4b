#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

class KeyManager;
class Level;

// Decides which authored level is played, keeps exactly one live copy of its template under levelParent,
// rebuilds it on every return to Main, on restart and on a skin change, and advances the level index when
// a level is won. The index (persisted as "CurrentLevelNumber") is not the level counter the user sees.
// The feature folders may include this header (docs/game.md), so it names what it holds by declaration only.
class LevelManager final : public engine::Component {
    ENGINE_TYPE(LevelManager, engine::Component)

public:
    static constexpr const char* kLevelDifficulty = "easy";

    // The authored levels in play order; index 0 is the first level.
    std::vector<engine::Ref<Level>> levels;
    // Drawn from at random once every entry of `levels` has been won (meant to leave out the tutorials).
    std::vector<engine::Ref<Level>> levelsWithoutTutotials;
    // Parent and position of the live level.
    engine::Ref<engine::GameObject> levelParent;
    engine::Ref<game::KeyManager> keyManager;
    // Always build levels[debugLevel], and never store the index on entering Complete.
    bool debug = false;
    int debugLevel = 0;

    // Raised with false after a rebuilt level has started.
    engine::Event<bool> OnLevelTransition;
    // Raised when the live level is won, after the index has advanced.
    engine::Event<> OnLevelCompleted;
    // Raised after a rebuilt level has started; the first level of a launch raises none.
    engine::Event<> OnStageLoaded;

    static LevelManager* Instance() { return instance; }

    // A level template (asset path, "levels/level-03.json") built in place of the lists, as with `debug`:
    // the index is not stored on entering Complete. Process-wide, for the automation runner; empty clears it.
    static void SetLevelOverride(std::string_view assetPath) { levelOverride = assetPath; }
    static const std::string& LevelOverride() { return levelOverride; }

    int CurrentLevelNumber() const { return currentLevelNumber; }
    Level* CurrentLevelContainer() const { return currentLevelContainer.Get(); }

    // Both rebuild the level for the current index: the live copy goes at the end of the frame.
    void ChangeLevel();
    void RestartLevel();

    // A second manager removes its whole object.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void DeclareFields(engine::FieldList<LevelManager>& f);

private:
    void OnStateChanged();
    void OnStageComplete();
    void IncreaseLevelNumber();
    void LevelLoaded();
    void ReadStoredLevelNumber();
    void BuildLevel();
    Level* ChooseTemplate();
    Level* OverrideTemplate();
    int RandomPoolIndex();
    void StoreLevelNumber() const;

    static inline LevelManager* instance = nullptr;
    static inline std::string levelOverride;

    int currentLevelNumber = 0;
    bool allLevelsCompleted = false;
    engine::Ref<Level> currentLevelContainer;
    // Between the start of a win and the one save of all it changes.
    bool savingWin_ = false;
};

}  // namespace game
