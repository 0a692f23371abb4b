/*
 * Maps progress in 0..1 to an eased value by picking one of glm's curves, and lists the name of
 * each curve for lookup. A new curve needs an enumerator, a row in the name table and a case in
 * the switch; the three are tied together only by hand.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <array>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/easing.hpp>

namespace engine {

std::span<const std::pair<const char*, Ease>> EnumNames(Ease) {
    // Static because the returned span points into it. The size is written out: one row too many
    // does not compile, while one too few leaves a last entry with a null name.
    static constexpr std::array<std::pair<const char*, Ease>, 31> kNames{{
        {"Linear", Ease::Linear},
        {"InQuad", Ease::InQuad},
        {"OutQuad", Ease::OutQuad},
        {"InOutQuad", Ease::InOutQuad},
        {"InCubic", Ease::InCubic},
        {"OutCubic", Ease::OutCubic},
        {"InOutCubic", Ease::InOutCubic},
        {"InQuart", Ease::InQuart},
        {"OutQuart", Ease::OutQuart},
        {"InOutQuart", Ease::InOutQuart},
        {"InQuint", Ease::InQuint},
        {"OutQuint", Ease::OutQuint},
        {"InOutQuint", Ease::InOutQuint},
        {"InSine", Ease::InSine},
        {"OutSine", Ease::OutSine},
        {"InOutSine", Ease::InOutSine},
        {"InCirc", Ease::InCirc},
        {"OutCirc", Ease::OutCirc},
        {"InOutCirc", Ease::InOutCirc},
        {"InExpo", Ease::InExpo},
        {"OutExpo", Ease::OutExpo},
        {"InOutExpo", Ease::InOutExpo},
        {"InElastic", Ease::InElastic},
        {"OutElastic", Ease::OutElastic},
        {"InOutElastic", Ease::InOutElastic},
        {"InBack", Ease::InBack},
        {"OutBack", Ease::OutBack},
        {"InOutBack", Ease::InOutBack},
        {"InBounce", Ease::InBounce},
        {"OutBounce", Ease::OutBounce},
        {"InOutBounce", Ease::InOutBounce},
    }};
    return kNames;
}

// The ends are answered before any curve runs, so rounding in a formula cannot leave a tween a
// hair short of its end value. In between, at t = 0.5, InQuad gives 0.25 and OutQuad 0.75.
float EvaluateEase(Ease ease, float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear:
            return glm::linearInterpolation(t);
        case Ease::InQuad:
            return glm::quadraticEaseIn(t);
        case Ease::OutQuad:
            return glm::quadraticEaseOut(t);
        case Ease::InOutQuad:
            return glm::quadraticEaseInOut(t);
        case Ease::InCubic:
            return glm::cubicEaseIn(t);
        case Ease::OutCubic:
            return glm::cubicEaseOut(t);
        case Ease::InOutCubic:
            return glm::cubicEaseInOut(t);
        case Ease::InQuart:
            return glm::quarticEaseIn(t);
        case Ease::OutQuart:
            return glm::quarticEaseOut(t);
        case Ease::InOutQuart:
            return glm::quarticEaseInOut(t);
        case Ease::InQuint:
            return glm::quinticEaseIn(t);
        case Ease::OutQuint:
            return glm::quinticEaseOut(t);
        case Ease::InOutQuint:
            return glm::quinticEaseInOut(t);
        case Ease::InSine:
            return glm::sineEaseIn(t);
        case Ease::OutSine:
            return glm::sineEaseOut(t);
        case Ease::InOutSine:
            return glm::sineEaseInOut(t);
        case Ease::InCirc:
            return glm::circularEaseIn(t);
        case Ease::OutCirc:
            return glm::circularEaseOut(t);
        case Ease::InOutCirc:
            return glm::circularEaseInOut(t);
        case Ease::InExpo:
            return glm::exponentialEaseIn(t);
        case Ease::OutExpo:
            return glm::exponentialEaseOut(t);
        case Ease::InOutExpo:
            return glm::exponentialEaseInOut(t);
        // Elastic curves swing outside 0..1 on the way, so callers must not take the result as a
        // bounded fraction.
        case Ease::InElastic:
            return glm::elasticEaseIn(t);
        case Ease::OutElastic:
            return glm::elasticEaseOut(t);
        case Ease::InOutElastic:
            return glm::elasticEaseInOut(t);
        // Back curves also leave the range: at t = 0.5 InBack gives about -0.088 and OutBack about
        // 1.088.
        case Ease::InBack:
            return glm::backEaseIn(t);
        case Ease::OutBack:
            return glm::backEaseOut(t);
        case Ease::InOutBack:
            return glm::backEaseInOut(t);
        case Ease::InBounce:
            return glm::bounceEaseIn(t);
        case Ease::OutBounce:
            return glm::bounceEaseOut(t);
        case Ease::InOutBounce:
            return glm::bounceEaseInOut(t);
    }
    // Reached only by a value that is no enumerator, such as a cast integer; it then moves
    // linearly.
    return t;
}

}  // namespace engine
