#include "game/core/GameCoreTypes.h"

#include "engine/core/TypeInfo.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/core/LevelShower.h"
#include "game/gameplay/Ammunition.h"
#include "game/gameplay/Arrow.h"
#include "game/gameplay/Bomb.h"
#include "game/gameplay/BubblesManager.h"
#include "game/gameplay/GunManager.h"
#include "game/gameplay/Hammer.h"
#include "game/gameplay/Hostage.h"
#include "game/gameplay/HostageDamageSetter.h"
#include "game/gameplay/HostageDetector.h"
#include "game/gameplay/HostageManager.h"
#include "game/gameplay/InputHandler.h"
#include "game/gameplay/JointForceChecker.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/Rope.h"
#include "game/gameplay/RopeDecoration.h"
#include "game/gameplay/SavedHostagesManager.h"
#include "game/gameplay/Shuriken.h"
#include "game/gameplay/TrajectoryRenderer.h"
#include "game/meta/ChestScreen.h"
#include "game/meta/Key.h"
#include "game/meta/KeyManager.h"
#include "game/meta/KeysIndicator.h"
#include "game/meta/ShopWindow.h"
#include "game/ui/Button.h"
#include "game/ui/CanvasGroupBased.h"
#include "game/ui/CompleteScreen.h"
#include "game/ui/GameScreen.h"
#include "game/ui/LosingScreen.h"
#include "game/ui/MainScreen.h"
#include "game/ui/PageArea.h"
#include "game/ui/PrepareGameButton.h"
#include "game/ui/SceneUI.h"
#include "game/ui/ThemeTint.h"
#include "game/ui/TutorialHand.h"
#include "game/ui/TutorialSwitcher.h"
#include "game/ui/TutorialViewer.h"

namespace game {

void RegisterGameCoreTypes() {
    using engine::TypeRegistry;
    TypeRegistry::Register<GameManager>();
    TypeRegistry::Register<LevelManager>();
    TypeRegistry::Register<Level>();
    TypeRegistry::Register<LevelShower>();

    TypeRegistry::Register<Ammunition>();
    TypeRegistry::Register<Arrow>();
    TypeRegistry::Register<Bomb>();
    TypeRegistry::Register<BubblesManager>();
    TypeRegistry::Register<GunManager>();
    TypeRegistry::Register<Hammer>();
    TypeRegistry::Register<Hostage>();
    TypeRegistry::Register<HostageDamageSetter>();
    TypeRegistry::Register<HostageDetector>();
    TypeRegistry::Register<HostageManager>();
    TypeRegistry::Register<InputHandler>();
    TypeRegistry::Register<JointForceChecker>();
    TypeRegistry::Register<Player>();
    TypeRegistry::Register<Rope>();
    TypeRegistry::Register<RopeDecoration>();
    TypeRegistry::Register<SavedHostagesManager>();
    TypeRegistry::Register<Shuriken>();
    TypeRegistry::Register<TrajectoryRenderer>();

    TypeRegistry::Register<ChestScreen>();
    TypeRegistry::Register<Key>();
    TypeRegistry::Register<KeyManager>();
    TypeRegistry::Register<KeysIndicator>();
    TypeRegistry::Register<ShopWindow>();

    TypeRegistry::Register<Button>();
    TypeRegistry::Register<CanvasGroupBased>();
    TypeRegistry::Register<CompleteScreen>();
    TypeRegistry::Register<GameScreen>();
    TypeRegistry::Register<LosingScreen>();
    TypeRegistry::Register<MainScreen>();
    TypeRegistry::Register<PageArea>();
    TypeRegistry::Register<PrepareGameButton>();
    TypeRegistry::Register<SceneUI>();
    TypeRegistry::Register<ThemeTint>();
    TypeRegistry::Register<TutorialHand>();
    TypeRegistry::Register<TutorialSwitcher>();
    TypeRegistry::Register<TutorialViewer>();
}

}  // namespace game
