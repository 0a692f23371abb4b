/*
 * Binds the colour and the pointer-catching flag shared by images and labels to string names.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/TypeDefinition.h"

namespace engine {

ENGINE_DEFINE_TYPE(Graphic)

void Graphic::DeclareFields(FieldList<Graphic>& f) {
    f("color", &Graphic::color_)("raycastTarget", &Graphic::raycastTarget_);
}

}  // namespace engine
