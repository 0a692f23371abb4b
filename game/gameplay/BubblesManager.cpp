/*
 * Spawns bubbles from two templates, fades them in and out from routines and keeps them over their
 * scene points. Help-me bubbles come from the routine EnableBubbles starts, saved ones from the
 * event of a figure surfacing; each kind has its own list, and LateUpdate walks both. The routines
 * wait between steps, so after each wait they look again at what may have been destroyed
 * meanwhile.
 */
#include "game/gameplay/BubblesManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeDefinition.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/gameplay/Bubble.h"
#include "game/gameplay/BubblePoint.h"
#include "game/gameplay/SavedHostage.h"
#include "game/gameplay/SavedHostagesManager.h"

namespace game {

ENGINE_DEFINE_TYPE(BubblesManager)

namespace {
// Leaves out references whose bubble is gone. The result is a separate list of plain pointers,
// meant for use at once and not to be kept across a wait.
std::vector<Bubble*> Live(const std::vector<engine::Ref<Bubble>>& bubbles) {
    std::vector<Bubble*> out;
    for (const engine::Ref<Bubble>& b : bubbles) {
        if (Bubble* bubble = b.Get()) out.push_back(bubble);
    }
    return out;
}
}  // namespace

void BubblesManager::DeclareFields(engine::FieldList<BubblesManager>& f) {
    f("camera", &BubblesManager::camera)("offset", &BubblesManager::offset)(
        "helpMeBubblePrefab", &BubblesManager::helpMeBubblePrefab)("savedBubblePrefab", &BubblesManager::savedBubblePrefab)(
        "bubblesContainer", &BubblesManager::bubblesContainer)("savedHostagesManager", &BubblesManager::savedHostagesManager);
}

void BubblesManager::CheckFields(std::vector<std::string>& problems) const {
    if (!camera) problems.emplace_back("camera is not set: bubbles cannot be put over their points");
}

std::vector<Bubble*> BubblesManager::HelpMeBubbles() const { return Live(helpMeBubbles); }
std::vector<Bubble*> BubblesManager::SavedBubbles() const { return Live(savedBubbles); }

void BubblesManager::Awake() {
    helpMeBubbles.clear();
    savedBubbles.clear();
    bubblePoints.clear();
    // The help-me routine waits on this twice: once before the bubbles appear and once while they
    // are shown.
    startShowDuration = engine::Wait{kStartShowSeconds};
}

void BubblesManager::Start() {
    if (GameManager* manager = GameManager::Instance()) {
        manager->OnStateChanged.Add(this, &BubblesManager::GameManager_OnStateChanged);
    }
    if (game::SavedHostagesManager* saved = savedHostagesManager.Get()) {
        saved->OnSavedHostageSurfaced.Add(this, &BubblesManager::SavedHostagesManager_OnSavedHostageSurfaced);
    }
    // Called for its log entry, so that a missing camera is reported at start and not only when
    // the first bubble is due.
    Usable();
}

bool BubblesManager::Usable() {
    if (camera) return true;
    // The flag is never reset, so the error appears once however often bubbles are asked for.
    if (!cameraReported) {
        engine::Log::Error("BubblesManager on \"{}\": camera is not set; no bubble is shown", gameObject().Name());
        cameraReported = true;
    }
    return false;
}

void BubblesManager::EnableBubbles() {
    if (Usable()) StartRoutine(EnableHelpMeBubblesWithDuration());
}

engine::Routine BubblesManager::EnableHelpMeBubblesWithDuration() {
    co_await startShowDuration;
    // Points are gathered after the wait, so they come from the level that is live by then, not
    // from the one present when the routine began.
    bubblePoints.clear();
    const LevelManager* levels = LevelManager::Instance();
    if (const Level* level = levels ? levels->CurrentLevelContainer() : nullptr) {
        for (game::BubblePoint* point : level->gameObject().GetComponentsInChildren<game::BubblePoint>()) {
            bubblePoints.emplace_back(point);
        }
    }
    if (const Bubble* prefab = helpMeBubblePrefab.Get()) {
        for (const engine::Ref<game::BubblePoint>& point : bubblePoints) {
            // Spawn gives nullptr when the copy has no Bubble on its root; such a point gets no
            // entry in the list.
            if (Bubble* bubble = Spawn(*prefab, point.Get())) {
                helpMeBubbles.emplace_back(bubble);
                bubble->Show(true, kFadeSeconds);
            }
        }
    }
    co_await startShowDuration;
    // No hostages, or a return to Main cleared the list meanwhile.
    if (bubblePoints.empty()) co_return;
    // Counted from the call, the bubbles appear at 2 s and start to fade at 4 s. The list is
    // filtered again because Reset may have run during the wait.
    for (Bubble* bubble : Live(helpMeBubbles)) bubble->Show(false, kFadeSeconds);
}

void BubblesManager::SavedHostagesManager_OnSavedHostageSurfaced(SavedHostage* savedHostage) {
    if (Usable()) StartRoutine(EnableSavedHostageBubblesWithDuration(savedHostage));
}

// The figure is held as a Ref by value, so the routine keeps its own reference across the waits
// and can tell when the figure has gone.
engine::Routine BubblesManager::EnableSavedHostageBubblesWithDuration(engine::Ref<SavedHostage> savedHostage) {
    co_await engine::Wait{kRiseSeconds};
    const Bubble* prefab = savedBubblePrefab.Get();
    SavedHostage* figure = savedHostage.Get();
    // The figure may have been removed during the rise.
    if (!prefab || !figure) co_return;
    const engine::Ref<Bubble> bubble = Spawn(*prefab, figure->BubblePoint());
    if (!bubble) co_return;
    savedBubbles.push_back(bubble);
    bubble->Show(true, kFadeSeconds);
    co_await engine::Wait{kSavedShowSeconds};
    // Shown 0.5 s after surfacing, the bubble starts to fade at 1.5 s, unless a return to Main has
    // destroyed it by then.
    if (bubble) bubble->Show(false, kFadeSeconds);
}

Bubble* BubblesManager::Spawn(const Bubble& prefab, game::BubblePoint* point) {
    engine::GameObject* container = bubblesContainer.Get();
    engine::GameObject& copy = world().Instantiate(prefab.gameObject(), container ? &container->transform() : nullptr);
    Bubble* bubble = copy.GetComponent<Bubble>();
    if (!bubble) return nullptr;
    // The point must be set before Follow, which does nothing for a bubble without one.
    bubble->SetBubblePoint(point);
    // Placed at once, so that its first picture is already over its point.
    Follow(*bubble);
    return bubble;
}

void BubblesManager::Follow(Bubble& bubble) const {
    const engine::Camera* view = camera.Get();
    const game::BubblePoint* point = bubble.BubblePoint();
    engine::RectTransform* rect = bubble.GetComponent<engine::RectTransform>();
    if (!view || !point || !rect) return;
    // The offset is added in world units before projection, so its size on screen depends on the
    // camera; only x and y of the result are used.
    const glm::vec3 screen = view->WorldToScreenPoint(point->transform().Position() + offset);
    rect->SetScreenPosition({screen.x, screen.y});
}

void BubblesManager::LateUpdate() {
    // Faded-out bubbles are moved too, as long as they exist and stay in a list.
    for (const auto* list : {&helpMeBubbles, &savedBubbles}) {
        for (const engine::Ref<Bubble>& b : *list) {
            if (Bubble* bubble = b.Get()) Follow(*bubble);
        }
    }
}

void BubblesManager::GameManager_OnStateChanged() {
    const GameManager* manager = GameManager::Instance();
    if (!manager || manager->CurrentGameState() != GameState::Main) return;
    // An empty point list also makes a help-me routine in its second wait end without fading its
    // bubbles.
    bubblePoints.clear();
    DestroySavedBubbles();
}

void BubblesManager::Reset() {
    // Destroying comes before clearing, since the list is what leads to the bubbles.
    for (Bubble* bubble : Live(helpMeBubbles)) world().Destroy(bubble->gameObject());
    bubblePoints.clear();
    helpMeBubbles.clear();
    DestroySavedBubbles();
}

void BubblesManager::DestroySavedBubbles() {
    for (Bubble* bubble : Live(savedBubbles)) world().Destroy(bubble->gameObject());
    savedBubbles.clear();
}

}  // namespace game
