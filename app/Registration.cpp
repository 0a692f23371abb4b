#include "app/Registration.h"

#include "engine/assets/CoreTypes.h"
#include "engine/ui/UiTypes.h"

namespace ropeshot {

void RegisterAllTypes() {
    engine::RegisterCoreTypes();
    engine::RegisterUiTypes();
}

}  // namespace ropeshot
