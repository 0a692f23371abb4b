/*
 * Registers the page's Id as a declared field of the component.
 */
#include "game/ui/PageArea.h"

#include "engine/core/TypeDefinition.h"

namespace game {

ENGINE_DEFINE_TYPE(PageArea)

void PageArea::DeclareFields(engine::FieldList<PageArea>& f) {
    f("Id", &PageArea::Id);
}

}  // namespace game
