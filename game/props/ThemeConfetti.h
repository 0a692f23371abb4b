#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class ParticleSystem;
}

namespace game {

// The win's confetti: on entering Complete the confetti takes the colour theme's colours (walls, mounts,
// rebound objects, hostage figures, the dotted path) and plays once, and the other effects of the win
// (`themed`, the fireworks) take the same colours; on the way back to the start screen the confetti stops
// and is cleared, so none of it drifts over the next level.
class ThemeConfetti : public engine::Component {
    ENGINE_TYPE(ThemeConfetti, engine::Component)

public:
    engine::Ref<engine::ParticleSystem> confetti;
    std::vector<engine::Ref<engine::ParticleSystem>> themed;

    void Start() override;
    void OnDestroy() override;

    static void DeclareFields(engine::FieldList<ThemeConfetti>& f);

private:
    void Instance_OnStateChanged();

    bool subscribed = false;
};

}  // namespace game
