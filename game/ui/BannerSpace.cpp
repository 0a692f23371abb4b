#include "game/ui/BannerSpace.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeDefinition.h"
#include "engine/services/Services.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace game {

ENGINE_DEFINE_TYPE(BannerSpace)

void BannerSpace::Awake() {
    if (auto* rect = GetComponent<engine::RectTransform>()) laidOut_ = rect->AnchoredPosition();
    else engine::Log::Error("BannerSpace on \"{}\": the object is no interface element", gameObject().Name());
}

// After every other change of the frame, so the element never shows under a banner that just appeared.
void BannerSpace::LateUpdate() {
    auto* rect = GetComponent<engine::RectTransform>();
    const engine::Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
    if (!canvas) return;
    const float pixels = engine::Services::Of(world()).GetAds().BannerHeightInPixels();
    rect->SetAnchoredPosition(laidOut_ + glm::vec2(0.0f, pixels / canvas->ScaleFactor()));
}

}  // namespace game
