#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Color.h"
#include "engine/tween/Tweens.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;

// Tweens of interface elements, beside the transform ones of tween/Tweens.h (scale, rotation and punches
// of an element act on its Transform). Each targets the component it animates (Tweens::Kill(component))
// and stops silently when that component is destroyed.
namespace Tweens {

Tween AnchorPos(RectTransform& rect, glm::vec2 to, float duration);
Tween AnchorPosX(RectTransform& rect, float to, float duration);
Tween AnchorPosY(RectTransform& rect, float to, float duration);
// sizeDelta (for fixed-size elements, their size).
Tween Size(RectTransform& rect, glm::vec2 to, float duration);
// The group's alpha.
Tween Fade(CanvasGroup& group, float alpha, float duration);
// An image's or a text's colour, or only its alpha.
Tween Color(Graphic& graphic, engine::Color to, float duration);
Tween Fade(Graphic& graphic, float alpha, float duration);
Tween Fill(Image& image, float amount, float duration);

}  // namespace Tweens
}  // namespace engine
