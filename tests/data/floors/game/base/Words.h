#pragma once

#include "engine/core/Color.h"
#include "game/base/Enums.h"
#include "game/core/GameManager.h"  // breaks
#include "game/gameplay/Rope.h"  // breaks
