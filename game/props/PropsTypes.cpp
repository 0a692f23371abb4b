/*
 * Enters the concrete prop types in the engine's TypeRegistry through one function, one template
 * call per type. The includes above supply the full class definitions those calls use, so a new
 * prop type needs both its header and its own Register line here.
 */
#include "game/props/PropsTypes.h"

#include "engine/core/TypeInfo.h"
#include "game/props/Background.h"
#include "game/props/ColorManager.h"
#include "game/props/ColorThemes.h"
#include "game/props/Destroyer.h"
#include "game/props/FXOnTrigger.h"
#include "game/props/Log.h"
#include "game/props/LookAt.h"
#include "game/props/MountColor.h"
#include "game/props/Mover.h"
#include "game/props/MoverRebound.h"
#include "game/props/NoReboundColor.h"
#include "game/props/ObjectDestroyer.h"
#include "game/props/Rotator.h"
#include "game/props/SelfDestructOnTime.h"
#include "game/props/TapAnimTrigger.h"
#include "game/props/TapFX.h"
#include "game/props/TapPunchScale.h"
#include "game/props/Teleport.h"
#include "game/props/ThemeConfetti.h"
#include "game/props/WallColorChanger.h"
#include "game/props/WaterCulling.h"

namespace game {

// Has to run before any scene, template or data file that names one of these types is loaded.
void RegisterPropsTypes() {
    using engine::TypeRegistry;
    TypeRegistry::Register<ColorManager>();
    TypeRegistry::Register<ColorThemes>();
    TypeRegistry::Register<Background>();
    TypeRegistry::Register<WallColorChanger>();
    TypeRegistry::Register<MountColor>();
    TypeRegistry::Register<NoReboundColor>();
    TypeRegistry::Register<Destroyer>();
    TypeRegistry::Register<FXOnTrigger>();
    TypeRegistry::Register<Log>();
    TypeRegistry::Register<LookAt>();
    // MoverBase has no entry of its own: AxisDirection is pure virtual there, so only its two
    // concrete subclasses can be created.
    TypeRegistry::Register<Mover>();
    TypeRegistry::Register<MoverRebound>();
    TypeRegistry::Register<ObjectDestroyer>();
    TypeRegistry::Register<Rotator>();
    TypeRegistry::Register<SelfDestructOnTime>();
    TypeRegistry::Register<TapAnimTrigger>();
    TypeRegistry::Register<TapFX>();
    TypeRegistry::Register<TapPunchScale>();
    TypeRegistry::Register<Teleport>();
    // Registered although it has no fields or behaviour, so that scene files can still name it.
    TypeRegistry::Register<WaterCulling>();
    TypeRegistry::Register<ThemeConfetti>();
}

}  // namespace game
