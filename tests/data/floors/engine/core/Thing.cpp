#include "engine/core/Thing.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/base/Enums.h"  // breaks
