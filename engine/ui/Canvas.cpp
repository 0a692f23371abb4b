/*
 * Works out how canvas units map to screen pixels and enters the canvas in the UiSystem while it
 * is enabled. The scale is computed on request from Input's screen size, so a resize needs no
 * notification.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/TypeDefinition.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"

namespace engine {

ENGINE_DEFINE_TYPE(Canvas)

void Canvas::DeclareFields(FieldList<Canvas>& f) {
    f("referenceResolution", &Canvas::referenceResolution_)("sortingOrder", &Canvas::sortingOrder_);
}

void Canvas::SetReferenceResolution(glm::vec2 resolution) {
    if (resolution.x <= 0 || resolution.y <= 0) {
        Log::Warning("Canvas '{}': reference resolution must be positive, kept {}x{}", gameObject().Name(),
                     referenceResolution_.x, referenceResolution_.y);
        return;
    }
    referenceResolution_ = resolution;
}

float Canvas::ScaleFactorFor(glm::vec2 screenSize, glm::vec2 referenceResolution) {
    // The fallback of 1 keeps Size and ScreenToCanvas from dividing by zero.
    if (screenSize.x <= 0 || screenSize.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) {
        return 1.0f;
    }
    // The smaller ratio lets the whole reference fit: 1920x1080 against 1080x1920 gives min(1.78,
    // 0.5625) = 0.5625, a canvas about 3413 x 1920 units.
    return std::min(screenSize.x / referenceResolution.x, screenSize.y / referenceResolution.y);
}

glm::vec2 Canvas::ScreenSize() const {
    return world().Service<Input>().ScreenSize();
}

float Canvas::ScaleFactor() const {
    return ScaleFactorFor(ScreenSize(), referenceResolution_);
}

glm::vec2 Canvas::Size() const {
    return ScreenSize() / ScaleFactor();
}

void Canvas::OnEnable() {
    // The result is dropped on purpose: the call makes sure the EventSystem exists, as its
    // constructor registers the pointer handling.
    world().Service<EventSystem>();
    world().Service<UiSystem>().AddCanvas(*this);
}

void Canvas::OnDisable() {
    // Looks the service up without requiring it; with no UiSystem there is nothing to leave.
    if (auto* ui = world().FindService<UiSystem>()) ui->RemoveCanvas(*this);
}

}  // namespace engine
