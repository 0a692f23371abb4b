#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "game/app/VibroSettings.h"
#include "support/ScratchRun.h"

namespace game {
class BubblesManager;
class Button;
class GameManager;
class HostageManager;
class InputHandler;
class Level;
class LevelManager;
class SavedHostagesManager;
class SceneUI;
}  // namespace game

namespace game::test {

// How one launch of the test scene is made.
struct SceneSetup {
    int levels = 5;  // templates "Level0".. in `levels`
    int pool = 5;    // templates "Pool0".. in `levelsWithoutTutotials`
    int hostages = 1;
    bool keys = false;
    bool debug = false;
    int debugLevel = 0;
    uint64_t seed = 1;
    // Runs after the scene has woken and before its first frame.
    std::function<void()> beforeFirstFrame = nullptr;
    // Runs inside the scene's construction before the managers are made: what it creates starts first.
    std::function<void()> beforeManagers = nullptr;
};

// One install of the game with the game scene built in code, as the scene file wires it: the screens
// under SceneUI, every manager the core talks to, the analytics manager, and level templates in template
// storage (a player, hostages and optionally a key each). The store is a real file (ScratchRun), so a
// Relaunch is a new process over the same progress.
class GameSceneTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.02f;
    // The saved figures' create spots and the height they rise to.
    static constexpr float kCreatePointX[3] = {-2.0f, 0.0f, 2.0f};
    static constexpr float kCreatePointY = -11.0f;
    static constexpr float kLiftingHeight = -8.8f;

    using Setup = SceneSetup;

    ~GameSceneTest() override;

    // Builds the scene and runs its first frame (every Start).
    void Launch(Setup setup = {});
    // The process ends (the store is saved and closed) and the game starts again over the same file.
    void Relaunch();

    void Frames(int count);
    void Seconds(float seconds);

    // The player's first real drag.
    void BeginAim();
    // Every hostage of the live level lands in a safe zone, as the detector reports it.
    void SaveHostages(int count = -1);
    // The first hostage of the live level touches a hazard.
    void DamageHostage();
    void Click(Button* button);
    // Begin, save every hostage: the level is won.
    void WinLevel();
    // Back to Main (the next-level button) and the frame in which the rebuilt level starts.
    void NextLevel();

    GameManager& Manager() const;
    LevelManager& Levels() const;
    HostageManager& Hostages() const;
    SceneUI& Ui() const;
    // The template name of the live level copy ("Level2", "Pool0"), or "" when there is none.
    std::string LiveLevel() const;
    // Live level copies in the scene (copies pending destruction included until the frame ends).
    size_t LevelCopies() const;
    int32_t Stored(const char* key, int32_t defaultValue = 0) const;
    void Store(const char* key, int32_t value);

    // Every level start reported to analytics since launch, as "index difficulty".
    std::vector<std::string> LevelStartReports() const;
    size_t ReportCount(const char* name) const;
    std::vector<std::string> Haptics() const;
    std::vector<std::string> States() const;

    ScratchRun run_;
    engine::LogCapture capture_;
    Setup setup_;
    std::optional<VibroSettings> vibro_;
    std::unique_ptr<engine::World> world_;
    std::vector<engine::Ref<Level>> levelTemplates_;
    std::vector<engine::Ref<Level>> poolTemplates_;
    engine::Ref<InputHandler> input_;
    engine::Ref<engine::GameObject> levelParent_;

private:
    Level& MakeTemplate(const std::string& name);
    void BuildScene();
    void WireBubbles(BubblesManager& bubbles, SavedHostagesManager& saved, HostageManager& tally);
};

}  // namespace game::test
