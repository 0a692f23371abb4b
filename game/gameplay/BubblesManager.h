#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace game {

class Bubble;
class BubblePoint;
class SavedHostage;
class SavedHostagesManager;

// The speech bubbles on the interface canvas that follow points of the scene: 2 s after every return to the
// main screen a help-me bubble over each hostage of the level for 2 s, and for every saved figure, once it
// has risen, a saved bubble for 1 s. Every frame each bubble whose point is still there is put where the
// camera shows the point (plus `offset`), in any window shape; a bubble whose point has gone stays where it
// was. Without a camera it says so once and shows nothing.
class BubblesManager : public engine::Component {
    ENGINE_TYPE(BubblesManager, engine::Component)

public:
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr float kStartShowSeconds = 2.0f;
    static constexpr float kRiseSeconds = 0.5f;
    static constexpr float kSavedShowSeconds = 1.0f;

    engine::Ref<engine::Camera> camera;
    // World offset added to a bubble point before it is projected.
    glm::vec3 offset{0.0f};
    engine::Ref<Bubble> helpMeBubblePrefab;
    engine::Ref<Bubble> savedBubblePrefab;
    // The canvas element the bubbles are made under.
    engine::Ref<engine::GameObject> bubblesContainer;
    engine::Ref<game::SavedHostagesManager> savedHostagesManager;

    // Starts one more help-me routine; called on every return to the main screen.
    void EnableBubbles();
    // Removes every bubble at once (restart).
    void Reset();

    std::vector<Bubble*> HelpMeBubbles() const;
    std::vector<Bubble*> SavedBubbles() const;
    size_t BubblePointCount() const { return bubblePoints.size(); }

    void Awake() override;
    void Start() override;
    // After the tweens of the frame, so a bubble follows a rising figure where it is drawn.
    void LateUpdate() override;
    void CheckFields(std::vector<std::string>& problems) const override;

    static void DeclareFields(engine::FieldList<BubblesManager>& f);

private:
    engine::Routine EnableHelpMeBubblesWithDuration();
    engine::Routine EnableSavedHostageBubblesWithDuration(engine::Ref<SavedHostage> savedHostage);
    void SavedHostagesManager_OnSavedHostageSurfaced(SavedHostage* savedHostage);
    void GameManager_OnStateChanged();
    Bubble* Spawn(const Bubble& prefab, game::BubblePoint* point);
    void Follow(Bubble& bubble) const;
    void DestroySavedBubbles();
    bool Usable();

    std::vector<engine::Ref<game::BubblePoint>> bubblePoints;
    std::vector<engine::Ref<Bubble>> helpMeBubbles;
    std::vector<engine::Ref<Bubble>> savedBubbles;
    engine::Wait startShowDuration;
    bool cameraReported = false;
};

}  // namespace game
