#include "game/meta/KeyManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeDefinition.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/base/SoundCue.h"
#include "game/base/Statistics.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/meta/CustomizationManager.h"
#include "game/meta/Key.h"
#include "game/meta/KeysIndicator.h"

namespace game {

ENGINE_DEFINE_TYPE(KeyManager)

void KeyManager::DeclareFields(engine::FieldList<KeyManager>& f) { f("keysIndicator", &KeyManager::keysIndicator); }

void KeyManager::Awake() {
    if (!keysIndicator) engine::Log::Error("KeyManager on \"{}\": keysIndicator is not set", gameObject().Name());
}

void KeyManager::Start() {
    ClampStoredKeys();
    if (GameManager* manager = GameManager::Instance()) {
        manager->OnStateChanged.Add(this, &KeyManager::Instance_OnStateChanged);
        subscribed = true;
    }
    Instance_OnStateChanged();
    UpdateIndicator();
}

// The game writes only 0..3; a count beyond that (a damaged store) would keep the chest room shut or open
// chests for nothing, so it is clamped once, here, before anything reads it.
void KeyManager::ClampStoredKeys() {
    const int32_t stored = Statistics::Keys();
    if (stored >= 0 && stored <= Statistics::kMaxKeys) return;
    Statistics::SetKeys(stored);
    engine::Log::Warning("KeyManager: stored \"{}\" = {} is outside 0..{}; read as {}", Constants::StoreKeyNames::KEYS,
                         stored, Statistics::kMaxKeys, Statistics::Keys());
}

void KeyManager::OnDestroy() {
    if (!subscribed) return;
    if (GameManager* manager = GameManager::Instance()) {
        manager->OnStateChanged.Remove(this, &KeyManager::Instance_OnStateChanged);
    }
}

void KeyManager::Check() { Instance_OnStateChanged(); }

void KeyManager::Instance_OnStateChanged() {
    const GameManager* manager = GameManager::Instance();
    if (manager && Statistics::Level() % 3 == 0) {
        switch (manager->CurrentGameState()) {
            case GameState::Main: StartRoutine(KeyMayBeOffered() ? GetKey() : DeleteKey()); break;
            case GameState::Complete:
                collectedOnLevel = false;
                DetachCurrentKey();
                break;
            case GameState::Game:
            case GameState::Losing: break;
        }
    }
    UpdateIndicator();
}

// With nothing left to unlock the chest room never opens, so a key would be worth nothing. A scene
// without the catalogue has nothing to unlock either.
bool KeyManager::KeyMayBeOffered() const {
    const CustomizationManager* catalogue = CustomizationManager::Instance();
    return lastLevelWithKey != Statistics::Level() && catalogue && catalogue->GetUnlockAccessibility() &&
           Statistics::Keys() < Statistics::kMaxKeys;
}

Key* KeyManager::LevelKey() {
    const LevelManager* levels = LevelManager::Instance();
    Level* level = levels ? levels->CurrentLevelContainer() : nullptr;
    return level ? level->Key() : nullptr;
}

engine::Routine KeyManager::GetKey() {
    co_await engine::Wait{kRoutineDelay};
    currentKey = LevelKey();
    if (Key* key = currentKey.Get()) {
        engine::Log::Info("{}", kKeyAvailableMessage);
        key->OnCollected.Add(this, &KeyManager::CurrentKey_OnCollected);
    }
}

engine::Routine KeyManager::DeleteKey() {
    co_await engine::Wait{kRoutineDelay};
    currentKey = LevelKey();
    if (Key* key = currentKey.Get()) {
        engine::Log::Info("{}", kKeyRemovedMessage);
        world().Destroy(key->gameObject());
    }
}

engine::Routine KeyManager::OffIndicator() {
    co_await engine::Wait{kIndicatorShownSeconds};
    if (KeysIndicator* indicator = keysIndicator.Get()) indicator->Show(false, kIndicatorFadeSeconds);
}

void KeyManager::CurrentKey_OnCollected() {
    if (collectedOnLevel) return;
    engine::Log::Info("{}", kKeyCollectedMessage);
    PlaySound(world(), sounds::kKeyPickup);
    if (KeysIndicator* indicator = keysIndicator.Get()) indicator->Show(true, kIndicatorFadeSeconds);
    StartRoutine(OffIndicator());
    if (Key* key = currentKey.Get()) {
        key->OnCollected.Remove(this, &KeyManager::CurrentKey_OnCollected);
        if (const std::optional<glm::vec3> target = IndicatorPointAtDepthOf(*key)) key->SendFlyingTo(*target);
        world().Destroy(key->gameObject());
    }
    collectedOnLevel = true;
    lastLevelWithKey = Statistics::Level();
    Statistics::SetKeys(Statistics::OneMore(Statistics::Keys()));
    UpdateIndicator();
}

// The key may hold two subscriptions (see the class comment). Taking off only one would leave a key that
// was not collected by the end of the level able to count once the guard is cleared here.
void KeyManager::DetachCurrentKey() {
    Key* key = currentKey.Get();
    if (!key) return;
    while (!key->OnCollected.Empty()) {
        const size_t before = key->OnCollected.Count();
        key->OnCollected.Remove(this, &KeyManager::CurrentKey_OnCollected);
        if (key->OnCollected.Count() == before) break;  // the rest are other listeners'
    }
}

// Where the indicator is seen on the screen, as deep in the scene as the key.
std::optional<glm::vec3> KeyManager::IndicatorPointAtDepthOf(const Key& key) {
    const KeysIndicator* indicator = keysIndicator.Get();
    const engine::RectTransform* rect = indicator ? indicator->GetComponent<engine::RectTransform>() : nullptr;
    const engine::Camera* camera = engine::Camera::Main(world());
    if (!rect || !camera) return std::nullopt;
    const float depth = camera->WorldToScreenPoint(key.transform().Position()).z;
    const glm::vec2 at = rect->ScreenPosition();
    return camera->ScreenToWorldPoint({at.x, at.y, depth});
}

void KeyManager::UpdateIndicator() {
    if (KeysIndicator* indicator = keysIndicator.Get()) indicator->UpdateInfo();
}

}  // namespace game
