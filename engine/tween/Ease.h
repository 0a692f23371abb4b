#pragma once

#include <span>
#include <utility>

namespace engine {

// Easing curves by name; the curves themselves are glm's (gtx/easing). Files name them as written here.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InCirc,
    OutCirc,
    InOutCirc,
    InExpo,
    OutExpo,
    InOutExpo,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};
std::span<const std::pair<const char*, Ease>> EnumNames(Ease);

// The ease every tween gets unless told otherwise.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The curve at t (clamped to 0..1); 0 and 1 map exactly to 0 and 1.
float EvaluateEase(Ease ease, float t);

}  // namespace engine
