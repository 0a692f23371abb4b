#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "engine/ui/Graphic.h"

namespace engine {

// How a filled image shows only part of itself. Horizontal: a bar growing from the left edge (origin 0)
// or the right (origin 1). Vertical: from the bottom (0) or the top (1). Radial360: a pie sweeping from
// the bottom (origin 0), right (1), top (2) or left (3) of the centre, clockwise or not.
enum class FillMethod { None, Horizontal, Vertical, Radial360 };
std::span<const std::pair<const char*, FillMethod>> EnumNames(FillMethod);

// A picture or a plain rectangle filling the element's rectangle, tinted by its colour (times the canvas
// groups' alpha above it). Without a sprite it is a solid rectangle with rounded corners of cornerRadius
// canvas units (0 = square; the drawing clamps it to half the shorter side). With a sprite, the picture of
// that name is stretched over the rectangle, or fitted inside it keeping its proportions when
// preserveAspect is set.
class Image : public Graphic {
    ENGINE_TYPE(Image, Graphic)

public:
    Image() : Graphic(true) {}

    // The name of a picture ("" = none); the drawing resolves names to textures.
    const std::string& Sprite() const { return sprite_; }
    void SetSprite(std::string_view name) { sprite_ = name; }
    float CornerRadius() const { return cornerRadius_; }
    void SetCornerRadius(float radius) { cornerRadius_ = radius; }
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool preserve) { preserveAspect_ = preserve; }

    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method) { fillMethod_ = method; }
    // 0..1, the visible share when a fill method is set; clamped on write.
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    int FillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin) { fillOrigin_ = origin; }
    bool FillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }

    static void DeclareFields(FieldList<Image>& f);

private:
    std::string sprite_;
    float cornerRadius_ = 0.0f;
    bool preserveAspect_ = false;
    FillMethod fillMethod_ = FillMethod::None;
    float fillAmount_ = 1.0f;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
};

}  // namespace engine
