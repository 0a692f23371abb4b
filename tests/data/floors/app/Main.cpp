#include "app/Runner.h"
#include "game/core/LevelManager.h"
#include "game/ui/SceneUI.h"
