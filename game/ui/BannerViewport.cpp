#include "game/ui/BannerViewport.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeDefinition.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/services/Services.h"

namespace game {

ENGINE_DEFINE_TYPE(BannerViewport)

void BannerViewport::Awake() {
    if (auto* camera = GetComponent<engine::Camera>()) laidOut_ = camera->rect;
    else engine::Log::Error("BannerViewport on \"{}\": the object has no camera", gameObject().Name());
}

// Before the frame is drawn, and after the input of the frame was aimed through the rect it began with.
void BannerViewport::LateUpdate() {
    auto* camera = GetComponent<engine::Camera>();
    if (!camera) return;
    const float screenHeight = world().Service<engine::Input>().ScreenSize().y;
    const float banner = engine::Services::Of(world()).GetAds().BannerHeightInPixels();
    const float bottom = std::max(laidOut_.y, screenHeight > 0 ? banner / screenHeight : 0.0f);
    camera->rect = {laidOut_.x, bottom, laidOut_.z, std::max(0.0f, laidOut_.y + laidOut_.w - bottom)};
}

}  // namespace game
