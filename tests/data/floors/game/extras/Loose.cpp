// breaks: game/extras stands on no floor
#include "game/base/Enums.h"
