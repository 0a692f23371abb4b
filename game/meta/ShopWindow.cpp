#include "game/meta/ShopWindow.h"

#include "engine/core/TypeDefinition.h"
#include "game/ui/Button.h"

namespace game {

ENGINE_DEFINE_TYPE(ShopWindow)

void ShopWindow::DeclareFields(engine::FieldList<ShopWindow>& f) { f("closeButton", &ShopWindow::closeButton); }

}  // namespace game
