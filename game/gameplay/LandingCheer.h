#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class Hostage;
class SavedHostage;

// Beside a HostageDetector on a landing: the hostage it saves vanishes at the touch, so a figure of it
// stands cheering on the landing where it came down, in the level (gone with it), for the rest of the level.
// Looks only: the figure has no bodies, and the save itself is the detector's.
class LandingCheer final : public engine::Component {
    ENGINE_TYPE(LandingCheer, engine::Component)

public:
    engine::Ref<SavedHostage> figurePrefab;
    // The height of the landing's top above this object, where the figure's feet go.
    float standHeight = 0.0f;
    // How far from this object's x a figure may stand, so that it stays on the landing.
    float halfWidth = 0.0f;

    void OnTriggerEnter(engine::Collider& other) override;

    static void DeclareFields(engine::FieldList<LandingCheer>& f);

private:
    // Each hostage cheers once, whichever of the detector and this sees the touch first.
    std::vector<engine::Ref<Hostage>> cheered;
};

}  // namespace game
