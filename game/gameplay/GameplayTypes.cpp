/*
 * Enters the gameplay component types in the engine's type registry, with one call for each type.
 * The headers above supply the class names that the calls use as template arguments, so a new
 * component needs both an include and a Register line.
 */
#include "game/gameplay/GameplayTypes.h"

#include "engine/core/TypeInfo.h"
#include "game/gameplay/Ammunition.h"
#include "game/gameplay/Arrow.h"
#include "game/gameplay/Bomb.h"
#include "game/gameplay/Bubble.h"
#include "game/gameplay/BubblePoint.h"
#include "game/gameplay/BubblesManager.h"
#include "game/gameplay/CameraPunch.h"
#include "game/gameplay/GunManager.h"
#include "game/gameplay/Hammer.h"
#include "game/gameplay/Hostage.h"
#include "game/gameplay/HostageDamageSetter.h"
#include "game/gameplay/HostageDetector.h"
#include "game/gameplay/LandingCheer.h"
#include "game/gameplay/HostageManager.h"
#include "game/gameplay/InputHandler.h"
#include "game/gameplay/JointForceChecker.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/Rope.h"
#include "game/gameplay/RopeDecoration.h"
#include "game/gameplay/SavedHostage.h"
#include "game/gameplay/SavedHostagesManager.h"
#include "game/gameplay/Shuriken.h"
#include "game/gameplay/TrajectoryRenderer.h"

namespace game {

void RegisterGameplayTypes() {
    using engine::TypeRegistry;
    // The calls stand in the same order as the includes, with LandingCheer ahead of HostageManager
    // in both, so the two lists can be compared entry by entry when a type is added or removed.
    // The alias above is local to the function and does not spread the engine's name into
    // namespace game.
    TypeRegistry::Register<Ammunition>();
    TypeRegistry::Register<Arrow>();
    TypeRegistry::Register<Bomb>();
    TypeRegistry::Register<Bubble>();
    TypeRegistry::Register<BubblePoint>();
    TypeRegistry::Register<BubblesManager>();
    TypeRegistry::Register<CameraPunch>();
    TypeRegistry::Register<GunManager>();
    TypeRegistry::Register<Hammer>();
    TypeRegistry::Register<Hostage>();
    TypeRegistry::Register<HostageDamageSetter>();
    TypeRegistry::Register<HostageDetector>();
    TypeRegistry::Register<LandingCheer>();
    TypeRegistry::Register<HostageManager>();
    TypeRegistry::Register<InputHandler>();
    TypeRegistry::Register<JointForceChecker>();
    TypeRegistry::Register<Player>();
    TypeRegistry::Register<Rope>();
    TypeRegistry::Register<RopeDecoration>();
    TypeRegistry::Register<SavedHostage>();
    TypeRegistry::Register<SavedHostagesManager>();
    TypeRegistry::Register<Shuriken>();
    TypeRegistry::Register<TrajectoryRenderer>();
}

}  // namespace game
