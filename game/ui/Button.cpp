/*
 * A tap element that plays a sound and raises OnClick while it is interactable. Its colour is
 * swapped through the image found in Start.
 */
#include "game/ui/Button.h"

#include "engine/core/TypeDefinition.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/base/SoundCue.h"

namespace game {

ENGINE_DEFINE_TYPE(Button)

namespace {
constexpr engine::Color kDisabledColor{0.5f, 0.5f, 0.5f, 1.0f};
}

void Button::Start() {
    image = GetComponent<engine::Image>();
    if (image) originalColor = image->GetColor();
    // Overwrites whatever SetInteractable stored before Start; image was still empty then, so the
    // colour taken above is untouched.
    interactable = true;
}

void Button::SetInteractable(bool value) {
    interactable = value;
    if (image && canvasGroup) image->SetColor(value ? originalColor : kDisabledColor);
}

void Button::OnPointerClick(const engine::PointerEventData& /*data*/) {
    if (!interactable) return;
    PlaySound(world(), sounds::kButtonTap);
    OnClick.Invoke();
}

}  // namespace game
