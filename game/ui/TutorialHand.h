#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class GameObject;
}

namespace game {

class TutorialViewer;

// The tutorial hand's animation, on the hand itself: it presses at the viewer's hand start, drags to
// dragEndPos, holds, lets go and comes back, over and over. The dots show from the press to the release,
// toggled through the viewer as a real aim would show and hide the path.
class TutorialHand : public engine::Component {
    ENGINE_TYPE(TutorialHand, engine::Component)

public:
    static constexpr float kPressedScale = 0.85f;

    engine::Ref<game::TutorialViewer> viewer;
    engine::Ref<engine::GameObject> dragEndPos;
    float pressSeconds = 0.25f;
    float dragSeconds = 1.0f;
    float holdSeconds = 0.5f;
    float returnSeconds = 0.4f;
    float restSeconds = 0.5f;

    void OnEnable() override;

    static void DeclareFields(engine::FieldList<TutorialHand>& f);

private:
    engine::Routine Play();
};

}  // namespace game
