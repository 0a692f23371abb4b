#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/base/GameState.h"

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine

namespace game {

class BubblesManager;
class HostageManager;
class InputHandler;
class LevelManager;
class SavedHostagesManager;
class SceneUI;
class ShopWindow;

// Owns the game's one current state: decides when an attempt begins, when it ends in success or failure
// and when the game returns to the start position. Every state change switches the screens first and then
// raises OnStateChanged. One per scene, reached through Instance(). The feature folders may include this
// header (docs/game.md), so it names the managers it holds by declaration only.
class GameManager final : public engine::Component {
    ENGINE_TYPE(GameManager, engine::Component)

public:
    static constexpr int kPlayFrameRate = 50;
    static constexpr int kShopFrameRate = 25;

    engine::Ref<game::SceneUI> sceneUI;
    engine::Ref<game::LevelManager> levelManager;
    engine::Ref<game::InputHandler> inputHandler;
    engine::Ref<game::HostageManager> hostageManager;
    engine::Ref<game::BubblesManager> bubblesManager;
    engine::Ref<game::SavedHostagesManager> savedHostagesManager;
    // Only moved between the two positions below; never started or stopped here.
    engine::Ref<engine::ParticleSystem> fireworksParticleSystem;
    engine::Ref<engine::GameObject> fireworksHidePosition;
    engine::Ref<engine::GameObject> fireworksShowPosition;

    // Raised after every real state change, once the screens have switched; subscribers read
    // CurrentGameState() and run in subscription order.
    engine::Event<> OnStateChanged;

    static GameManager* Instance() { return instance; }

    GameState CurrentGameState() const { return currentGameState; }
    // The only way the state changes. Writing the current state again does nothing at all.
    void SetCurrentGameState(GameState value);
    // The last value LevelManager's OnLevelTransition gave; aiming and losing wait while it is true.
    bool AwaitingTransition() const { return awaitingTransition; }
    game::HostageManager* HostageManager() const { return hostageManager.Get(); }

    // Back to Main from any state: the level for the stored index is built again.
    void PrepareGame();
    // Enters Game; bound to the input's OnPlayerReady.
    void GameStarted();
    // The level again from its start, in play only: the game screen's restart button and the pause menu's.
    void Restart();

    // A second manager removes its whole object.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void DeclareFields(engine::FieldList<GameManager>& f);

private:
    void LevelCompleted();
    void LevelLosing();
    void LevelTransition(bool value);
    void ShopButton_OnClick();
    void CloseButton_OnClick();
    void NextLevelButton_OnClick();
    void HandlesStates();
    game::ShopWindow* MainShopWindow() const;
    void MoveFireworksTo(const engine::Ref<engine::GameObject>& position);
    void ReportMissingReferences() const;

    static inline GameManager* instance = nullptr;

    GameState currentGameState = GameState::Main;
    bool awaitingTransition = false;
};

}  // namespace game
