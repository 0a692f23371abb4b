#include "game/core/Flow.h"

#include "app/Runner.h"  // breaks
#include "game/gameplay/Rope.h"
#include "game/ui/SceneUI.h"
