#pragma once

#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace game {

// Keeps the camera's picture clear of the ad banner at the bottom of the screen: while a banner is
// displayed the camera draws only above it, so no landing zone or thrower ever hides under the banner.
class BannerViewport final : public engine::Component {
    ENGINE_TYPE(BannerViewport, engine::Component)

public:
    void Awake() override;
    void LateUpdate() override;

private:
    glm::vec4 laidOut_{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace game
