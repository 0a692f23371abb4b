/*
 * Gives Image's fields and the FillMethod values their string names, and holds the one setter that
 * limits its input.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <array>

#include "engine/core/TypeDefinition.h"

namespace engine {

ENGINE_DEFINE_TYPE(Image)

std::span<const std::pair<const char*, FillMethod>> EnumNames(FillMethod) {
    // Static because the returned span only points at this array, which must outlive the call.
    static constexpr std::array<std::pair<const char*, FillMethod>, 4> kNames{{
        {"None", FillMethod::None},
        {"Horizontal", FillMethod::Horizontal},
        {"Vertical", FillMethod::Vertical},
        {"Radial360", FillMethod::Radial360},
    }};
    return kNames;
}

void Image::DeclareFields(FieldList<Image>& f) {
    f("sprite", &Image::sprite_)("cornerRadius", &Image::cornerRadius_)(
        "preserveAspect", &Image::preserveAspect_)("fillMethod", &Image::fillMethod_)(
        "fillAmount", &Image::fillAmount_)("fillOrigin", &Image::fillOrigin_)("fillClockwise",
                                                                              &Image::fillClockwise_);
}

void Image::SetFillAmount(float amount) {
    // Input outside the range lands on the nearer end: 1.3 is stored as 1, -0.2 as 0.
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

}  // namespace engine
