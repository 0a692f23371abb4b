/*
 * Keeps the list of hostages still in play and translates their events into level results. The
 * list is rebuilt at once when the state becomes Game, and after a short delay when a stage loads
 * during Game. Each rebuild subscribes to the hostages found; a save shrinks the list until the
 * last one wins the level, while damage is passed on without touching the list.
 */
#include "game/gameplay/HostageManager.h"

#include <algorithm>

#include "engine/core/TypeDefinition.h"
#include "game/app/VibroSettings.h"
#include "game/base/SoundCue.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/gameplay/Hostage.h"

namespace game {

ENGINE_DEFINE_TYPE(HostageManager)

namespace {
bool InGame() {
    const GameManager* manager = GameManager::Instance();
    return manager && manager->CurrentGameState() == GameState::Game;
}
}  // namespace

void HostageManager::Start() {
    levelHostages.clear();
    if (GameManager* manager = GameManager::Instance()) manager->OnStateChanged.Add(this, &HostageManager::OnStateChanged);
    if (LevelManager* levels = LevelManager::Instance()) levels->OnStageLoaded.Add(this, &HostageManager::ResetState);
}

void HostageManager::OnStateChanged() {
    if (InGame()) CountHostages();
}

void HostageManager::ResetState() {
    // Outside Game nothing is scheduled; the later change to Game does the count.
    if (InGame()) StartRoutine(UpdateElementsCount());
}

// Unlike ResetState, this recounts in whatever state the game is.
void HostageManager::Reset() { StartRoutine(UpdateElementsCount()); }

engine::Routine HostageManager::UpdateElementsCount() {
    co_await engine::Wait{kRecountDelay};
    levelHostages.clear();
    CountHostages();
}

// Hostages on inactive objects are not listed. Earlier subscriptions stay: a hostage counted twice holds
// two of each, which the guards make harmless.
void HostageManager::CountHostages() {
    levelHostages.clear();
    const LevelManager* levels = LevelManager::Instance();
    const Level* level = levels ? levels->CurrentLevelContainer() : nullptr;
    if (!level) return;
    for (Hostage* hostage : level->gameObject().GetComponentsInChildren<Hostage>()) {
        levelHostages.emplace_back(hostage);
        hostage->OnHostageDamaged.Add(this, &HostageManager::HostageDamaged);
        hostage->OnHostageIsSaved.Add(this, &HostageManager::RemoveHostage);
    }
}

void HostageManager::RemoveHostage(Hostage* hostage) {
    // The null test keeps a null argument from matching an entry whose hostage no longer exists.
    const auto it = std::find_if(levelHostages.begin(), levelHostages.end(),
                                 [hostage](const engine::Ref<Hostage>& listed) { return hostage && listed == hostage; });
    if (it == levelHostages.end()) return;
    // Erased before any event is raised, so a second report of the same hostage ends at the check
    // above.
    levelHostages.erase(it);
    hostage->OnHostageDamaged.Remove(this, &HostageManager::HostageDamaged);
    hostage->OnHostageIsSaved.Remove(this, &HostageManager::RemoveHostage);
    VibroSettings::PlayHaptic(engine::HapticPattern::MediumImpact);
    PlaySound(world(), sounds::kHostageSaved);
    hostage->Destroy();
    OnHostageSaved.Invoke();
    // With two hostages, the first save raises OnHostageSaved alone and the second raises both, in
    // this order. The state is read after the first event, so a listener that leaves Game there
    // prevents the win.
    if (levelHostages.empty() && InGame()) OnHostagesSaved.Invoke();
}

void HostageManager::HostageDamaged() {
    // Damage after the level is decided is dropped, but repeats during Game are passed on.
    if (InGame()) OnHostageDamaged.Invoke();
}

}  // namespace game
