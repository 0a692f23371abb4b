/*
 * Registers the group's fields and bounds the opacity set from code.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/TypeDefinition.h"

namespace engine {

ENGINE_DEFINE_TYPE(CanvasGroup)

void CanvasGroup::DeclareFields(FieldList<CanvasGroup>& f) {
    f("alpha", &CanvasGroup::alpha_)("blocksRaycasts", &CanvasGroup::blocksRaycasts_)(
        "interactable", &CanvasGroup::interactable_);
}

// Out-of-range values are clamped, not refused: 1.3 becomes 1 and -0.2 becomes 0.
void CanvasGroup::SetAlpha(float alpha) {
    alpha_ = std::clamp(alpha, 0.0f, 1.0f);
}

}  // namespace engine
