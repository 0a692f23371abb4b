#include "game/props/PropsTypes.h"

#include "engine/core/TypeInfo.h"
#include "game/props/Background.h"
#include "game/props/ColorManager.h"
#include "game/props/ColorThemes.h"
#include "game/props/MountColor.h"
#include "game/props/NoReboundColor.h"
#include "game/props/ThemeConfetti.h"
#include "game/props/WallColorChanger.h"

namespace game {

void RegisterPropsTypes() {
    using engine::TypeRegistry;
    TypeRegistry::Register<ColorManager>();
    TypeRegistry::Register<ColorThemes>();
    TypeRegistry::Register<Background>();
    TypeRegistry::Register<WallColorChanger>();
    TypeRegistry::Register<MountColor>();
    TypeRegistry::Register<NoReboundColor>();
    TypeRegistry::Register<ThemeConfetti>();
}

}  // namespace game
