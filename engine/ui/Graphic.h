#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

// What an interface element draws (Image, Text): a colour and whether it catches the pointer. Drawn and
// hit on its object's RectTransform rectangle; a disabled Graphic is neither drawn nor hit. The hit test
// uses the whole rectangle, whatever the alpha, fill or corner radius: hide an element from the pointer
// with a CanvasGroup (blocksRaycasts) or raycastTarget.
class Graphic : public Component {
    ENGINE_TYPE(Graphic, Component)

public:
    const Color& GetColor() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool target) { raycastTarget_ = target; }

    static void DeclareFields(FieldList<Graphic>& f);

protected:
    explicit Graphic(bool raycastTarget) : raycastTarget_(raycastTarget) {}

private:
    Color color_ = Color::White();
    bool raycastTarget_;
};

}  // namespace engine
