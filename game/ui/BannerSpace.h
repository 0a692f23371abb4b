#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace game {

// Keeps an interface element near the bottom of the screen clear of the ad banner: while a banner is
// displayed, the element sits the banner's height above where the scene lays it out.
class BannerSpace final : public engine::Component {
    ENGINE_TYPE(BannerSpace, engine::Component)

public:
    void Awake() override;
    void LateUpdate() override;

private:
    glm::vec2 laidOut_{0.0f};
};

}  // namespace game
