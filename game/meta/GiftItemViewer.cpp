/*
 * Animates the prize frame on two separate tracks: Show and Hide work on the transform's scale,
 * ShowPrize and ReturnPrize on the rect's position and size. Start records the resting place that
 * ReturnPrize goes back to, so it has to run first.
 */
#include "game/meta/GiftItemViewer.h"

#include "engine/core/TypeDefinition.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

namespace game {

ENGINE_DEFINE_TYPE(GiftItemViewer)

void GiftItemViewer::DeclareFields(engine::FieldList<GiftItemViewer>& f) { f("iconImage", &GiftItemViewer::iconImage); }

void GiftItemViewer::Start() {
    transform().SetLocalScale(glm::vec3(0.0f));
    rectTransform = GetComponent<engine::RectTransform>();
    if (const engine::RectTransform* rect = rectTransform.Get()) {
        origPos = rect->AnchoredPosition();
        // Only the width is kept; ReturnPrize uses it for both sides, so the frame comes back
        // square.
        origSizeValue = rect->SizeDelta().x;
    }
}

void GiftItemViewer::SetIcon(const engine::Image* itemImage) {
    engine::Image* icon = iconImage.Get();
    // If either image is absent, the frame keeps its former picture.
    if (!icon || !itemImage) return;
    icon->SetSprite(itemImage->Sprite());
    icon->SetColor(itemImage->GetColor());
}

void GiftItemViewer::Show() {
    CanvasGroupBased::Enable(true);
    engine::Tweens::Scale(transform(), glm::vec3(1.0f), kShowSeconds);
}

void GiftItemViewer::Hide() {
    CanvasGroupBased::Enable(false);
    // A pop still running would grow the hidden frame back; a punch still running ends where it began.
    engine::Tweens::Kill(transform(), true);
    transform().SetLocalScale(glm::vec3(0.0f));
}

void GiftItemViewer::ShowPrize() {
    engine::RectTransform* rect = rectTransform.Get();
    if (!rect) return;
    // Stops a move or resize still under way, so that a quick ShowPrize and ReturnPrize do not
    // pull the rect both ways.
    engine::Tweens::Kill(*rect);
    engine::Tweens::AnchorPos(*rect, glm::vec2(0.0f), kMoveSeconds);
    engine::Tweens::Size(*rect, glm::vec2(kPrizeSize), kResizeSeconds);
}

void GiftItemViewer::ReturnPrize() {
    engine::RectTransform* rect = rectTransform.Get();
    if (!rect) return;
    engine::Tweens::Kill(*rect);
    engine::Tweens::AnchorPos(*rect, origPos, kMoveSeconds);
    engine::Tweens::Size(*rect, glm::vec2(origSizeValue), kResizeSeconds);
}

}  // namespace game
