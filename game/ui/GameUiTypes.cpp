/*
 * Enters the game's interface components in the engine's type registry, one call per class. Each
 * component defines its type in its own source, but only the call here makes it known by name, so
 * it has to run before a scene or template that uses one is loaded.
 */
#include "game/ui/GameUiTypes.h"

#include "engine/core/TypeInfo.h"
#include "game/ui/BannerSpace.h"
#include "game/ui/BannerViewport.h"
#include "game/ui/Button.h"
#include "game/ui/CanvasGroupBased.h"
#include "game/ui/CompleteScreen.h"
#include "game/ui/GameScreen.h"
#include "game/ui/KeyboardFocus.h"
#include "game/ui/LosingScreen.h"
#include "game/ui/MainScreen.h"
#include "game/ui/PageArea.h"
#include "game/ui/PauseMenu.h"
#include "game/ui/PrepareGameButton.h"
#include "game/ui/SceneUI.h"
#include "game/ui/SettingsScreen.h"
#include "game/ui/Slider.h"
#include "game/ui/SparkleEffect.h"
#include "game/ui/ThemeTint.h"
#include "game/ui/ToggleSwitch.h"
#include "game/ui/TutorialHand.h"
#include "game/ui/QuickReleaseHint.h"
#include "game/ui/TutorialGoal.h"
#include "game/ui/TutorialSwitcher.h"
#include "game/ui/TutorialViewer.h"

namespace game {

// A new component needs both its include above and a line here, since the template works on the
// complete class.
void RegisterGameUiTypes() {
    using engine::TypeRegistry;
    TypeRegistry::Register<BannerSpace>();
    TypeRegistry::Register<BannerViewport>();
    TypeRegistry::Register<Button>();
    // Comes after Button, which derives from it: the list is not ordered by inheritance, and base
    // classes get an entry of their own.
    TypeRegistry::Register<CanvasGroupBased>();
    TypeRegistry::Register<CompleteScreen>();
    TypeRegistry::Register<GameScreen>();
    TypeRegistry::Register<KeyboardFocus>();
    TypeRegistry::Register<LosingScreen>();
    TypeRegistry::Register<MainScreen>();
    TypeRegistry::Register<PageArea>();
    TypeRegistry::Register<PauseMenu>();
    TypeRegistry::Register<PrepareGameButton>();
    TypeRegistry::Register<SceneUI>();
    TypeRegistry::Register<SettingsScreen>();
    TypeRegistry::Register<Slider>();
    TypeRegistry::Register<SparkleEffect>();
    TypeRegistry::Register<ThemeTint>();
    TypeRegistry::Register<ToggleSwitch>();
    TypeRegistry::Register<TutorialHand>();
    TypeRegistry::Register<QuickReleaseHint>();
    TypeRegistry::Register<TutorialGoal>();
    TypeRegistry::Register<TutorialSwitcher>();
    TypeRegistry::Register<TutorialViewer>();
}

}  // namespace game
