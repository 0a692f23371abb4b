#include "app/Registration.h"

#include "engine/assets/CoreTypes.h"

namespace ropeshot {

void RegisterAllTypes() { engine::RegisterCoreTypes(); }

}  // namespace ropeshot
