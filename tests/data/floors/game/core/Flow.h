#pragma once

#include "game/base/GameState.h"
#include "game/core/Level.h"
#include "game/ui/SceneUI.h"  // breaks
