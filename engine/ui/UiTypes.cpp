/*
 * Registers the interface component classes with TypeRegistry in one call; a new component that
 * files should name needs its own Register line and include here.
 */
#include "engine/ui/UiTypes.h"

#include "engine/core/TypeInfo.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

void RegisterUiTypes() {
    TypeRegistry::Register<Canvas>();
    TypeRegistry::Register<RectTransform>();
    TypeRegistry::Register<CanvasGroup>();
    TypeRegistry::Register<Graphic>();
    TypeRegistry::Register<Image>();
    TypeRegistry::Register<Text>();
}

}  // namespace engine
