#include "game/ui/TutorialGoal.h"

#include "engine/core/TypeDefinition.h"
#include "game/core/GameManager.h"
#include "game/ui/MainScreen.h"
#include "game/ui/SceneUI.h"

namespace game {

ENGINE_DEFINE_TYPE(TutorialGoal)

void TutorialGoal::DeclareFields(engine::FieldList<TutorialGoal>& f) { f("text", &TutorialGoal::text); }

// The level copy's objects start in the frame after it was built, when the start screen is up again.
void TutorialGoal::Start() {
    started = true;
    Show(true);
}

void TutorialGoal::OnEnable() {
    if (started) Show(true);
}

void TutorialGoal::OnDisable() { Show(false); }

void TutorialGoal::Show(bool shown) const {
    const GameManager* manager = GameManager::Instance();
    const SceneUI* ui = manager ? manager->sceneUI.Get() : nullptr;
    if (MainScreen* screen = ui ? ui->MainScreen() : nullptr) screen->ShowGoal(shown ? text : std::string());
}

}  // namespace game
