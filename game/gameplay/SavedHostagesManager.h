#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

class HostageManager;
class SavedHostage;

// Shows each saved hostage as a figure that rises at a fixed spot of the scene: one spot per save, in the
// order of saving, the spots taken again from the first at every return to Main.
class SavedHostagesManager : public engine::Component {
    ENGINE_TYPE(SavedHostagesManager, engine::Component)

public:
    static constexpr float kLiftSeconds = 0.5f;

    engine::Ref<SavedHostage> savedHostagePrefab;
    // The spots, in the order they are taken; as many as a level has hostages.
    std::vector<engine::Ref<engine::GameObject>> createPoints;
    // The world height a new figure rises to.
    float liftingHeight = 0.0f;
    engine::Ref<game::HostageManager> hostageManager;

    // Raised as soon as a figure has been placed (it then starts to rise).
    engine::Event<SavedHostage*> OnSavedHostageSurfaced;

    // Removes every figure at once (restart); the spots are taken from the first again at the return to
    // Main that follows.
    void Reset();

    // The figures of the current level still there, in the order of saving.
    std::vector<SavedHostage*> SavedHostages() const;
    int32_t CurrentCreatePointNumber() const { return currentCreatePointNumber; }

    void Awake() override;
    void Start() override;

    static void DeclareFields(engine::FieldList<SavedHostagesManager>& f);

private:
    void HostageManager_OnHostageSaved();
    void GameManager_OnStateChanged();
    void DestroyFigures();

    std::vector<engine::Ref<SavedHostage>> savedHostages;
    int32_t currentCreatePointNumber = 0;
    bool spotsReported = false;
};

}  // namespace game
