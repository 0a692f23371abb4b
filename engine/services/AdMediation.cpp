/*
 * Holds the text names of banner sizes and positions in static tables, so the returned spans stay
 * valid for the whole run; the unnamed enum argument only selects the overload.
 */
#include "engine/services/AdMediation.h"

namespace engine {

std::span<const std::pair<const char*, BannerSize>> EnumNames(BannerSize) {
    static constexpr std::pair<const char*, BannerSize> kNames[] = {
        {"banner", BannerSize::Banner},
        {"large", BannerSize::Large},
        {"rectangle", BannerSize::Rectangle},
        {"adaptive", BannerSize::Adaptive},
    };
    return kNames;
}

std::span<const std::pair<const char*, BannerPosition>> EnumNames(BannerPosition) {
    static constexpr std::pair<const char*, BannerPosition> kNames[] = {
        {"top", BannerPosition::Top},
        {"bottom", BannerPosition::Bottom},
    };
    return kNames;
}

}  // namespace engine
