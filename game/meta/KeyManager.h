#pragma once

#include <cstdint>
#include <optional>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace game {

class Key;
class KeysIndicator;

// Decides per level whether the level's key is offered or removed, and counts a collection. Keys are
// offered only on levels whose counter is a multiple of 3, while fewer than three are held, something is
// still locked in the skin catalogue and no key was counted on that level number in this run.
//
// The check at its start asks the skin catalogue what is still locked, and the catalogue lists its tiles
// in its own Start: the scene puts this manager after the catalogue, since components start in wake order.
//
// Both the return to Main and LevelManager's call when the rebuilt level starts run the check, so two
// routines can run for one level and the key can hold two subscriptions; collectedOnLevel keeps the count
// at one per level.
class KeyManager : public engine::Component {
    ENGINE_TYPE(KeyManager, engine::Component)

public:
    static constexpr float kRoutineDelay = 0.1f;
    static constexpr float kIndicatorFadeSeconds = 1.0f;
    // From the start of the fade-in to the start of the fade-out.
    static constexpr float kIndicatorShownSeconds = 2.0f;

    static constexpr const char* kKeyAvailableMessage = "Key available";
    static constexpr const char* kKeyCollectedMessage = "Key collected";
    static constexpr const char* kKeyRemovedMessage = "Ах ты, гля какой, ты уже собирал ключ тут!";

    engine::Ref<game::KeysIndicator> keysIndicator;
    // The key of the current level found by the last routine, or none.
    engine::Ref<game::Key> currentKey;
    // The level counter on which a key was last counted; in memory only, so a new run may offer a key
    // again on a level number whose key was collected before.
    int32_t lastLevelWithKey = 0;
    // Set when a key has been counted on the current level; cleared when a level is completed.
    bool collectedOnLevel = false;

    // The reaction to a change of game state; LevelManager also calls it when a rebuilt level has started.
    void Instance_OnStateChanged();
    // Does exactly what Instance_OnStateChanged does.
    void Check();

    void Awake() override;
    // Clamps a stored count outside 0..3, subscribes to the state machine, checks the level once and shows
    // the held keys.
    void Start() override;
    void OnDestroy() override;

    static void DeclareFields(engine::FieldList<KeyManager>& f);

private:
    engine::Routine GetKey();
    engine::Routine DeleteKey();
    engine::Routine OffIndicator();
    void CurrentKey_OnCollected();
    // Takes every subscription of CurrentKey_OnCollected off the current key.
    void DetachCurrentKey();
    static game::Key* LevelKey();
    bool KeyMayBeOffered() const;
    static void ClampStoredKeys();
    void UpdateIndicator();
    std::optional<glm::vec3> IndicatorPointAtDepthOf(const Key& key);

    bool subscribed = false;
};

}  // namespace game
