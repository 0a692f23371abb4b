#include "game/gameplay/Aim.h"

#include <glm/vec3.hpp>

#include "Local.h"  // breaks
#include "engine/core/World.h"
#include "game/base/Enums.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/core/LevelShower.h"  // breaks
#include "game/meta/CustomizationManager.h"
#  include "game/meta/ShopWindow.h"  // breaks
