#include "game/gameplay/InputHandler.h"

#include "engine/core/TypeDefinition.h"
#include "engine/render/Camera.h"

namespace game {

ENGINE_DEFINE_TYPE(InputHandler)

void InputHandler::DeclareFields(engine::FieldList<InputHandler>& f) {
    f("camera", &InputHandler::camera)("touchMultiplier", &InputHandler::touchMultiplier);
}

}  // namespace game
