#pragma once

#include "engine/routine/Routine.h"
#include "game/ui/CanvasGroupBased.h"

namespace game {

// A short line on the game screen after a release that came too soon to throw (the aim needs a moment
// longer than InputHandler::kMinAimSeconds): it fades in, stays a little and fades out again.
class QuickReleaseHint : public CanvasGroupBased {
    ENGINE_TYPE(QuickReleaseHint, CanvasGroupBased)

public:
    static constexpr float kFadeInSeconds = 0.15f;
    static constexpr float kShownSeconds = 1.4f;
    static constexpr float kFadeOutSeconds = 0.4f;

    void Start() override;
    void OnDestroy() override;

    static void DeclareFields(engine::FieldList<QuickReleaseHint>& f);

private:
    void InputHandler_OnQuickRelease();
    engine::Routine FadeOutLater();

    bool subscribed = false;
    engine::RoutineId fading;
};

}  // namespace game
