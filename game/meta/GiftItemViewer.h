#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "game/ui/CanvasGroupBased.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace game {

// The animated picture frame that shows a prize: in the shop's prize overlay, in the chest room and on the
// gift bar of the level-complete screen. It pops in and out by its scale, and ShowPrize grows it to the
// middle of its parent, ReturnPrize takes it back where and as big as it was at start-up.
class GiftItemViewer : public CanvasGroupBased {
    ENGINE_TYPE(GiftItemViewer, CanvasGroupBased)

public:
    static constexpr float kShowSeconds = 0.35f;
    static constexpr float kMoveSeconds = 0.5f;
    static constexpr float kResizeSeconds = 1.0f;
    static constexpr float kPrizeSize = 700.0f;

    engine::Ref<engine::Image> iconImage;

    engine::Image* IconImage() const { return iconImage.Get(); }
    engine::RectTransform* RectTransform() const { return rectTransform.Get(); }

    // The picture of `itemImage` (a skin tile's icon) in the frame; a tile's picture is its sprite and its
    // tint, since a tile without a sprite is drawn in its colour alone.
    void SetIcon(const engine::Image* itemImage);
    using CanvasGroupBased::Show;
    // Shown at once and grown from nothing to full size.
    void Show();
    // Hidden at once, its scale back to nothing.
    void Hide();
    // To the middle of the parent, 700 by 700.
    void ShowPrize();
    // Back to the start-up position and width.
    void ReturnPrize();

    // Starts at scale zero and remembers where it stands and how wide it is.
    void Start() override;

    static void DeclareFields(engine::FieldList<GiftItemViewer>& f);

private:
    engine::Ref<engine::RectTransform> rectTransform;
    glm::vec2 origPos{0.0f};
    float origSizeValue = 0.0f;
};

}  // namespace game
