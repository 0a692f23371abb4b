#include "app/Registration.h"  // breaks
#include "game/app/Installer.h"
#include "game/ui/Button.h"  // breaks
