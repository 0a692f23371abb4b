/*
 * Runs the hand's endless press, drag, release and return as one routine, started on enable once
 * the needed references are set. The tweens run by themselves; the routine starts each one and
 * then waits for its length, so the two stay in step only because both use the same duration
 * fields.
 */
#include "game/ui/TutorialHand.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeDefinition.h"
#include "engine/tween/Tweens.h"
#include "game/ui/TutorialViewer.h"

namespace game {

ENGINE_DEFINE_TYPE(TutorialHand)

void TutorialHand::DeclareFields(engine::FieldList<TutorialHand>& f) {
    f("viewer", &TutorialHand::viewer)("dragEndPos", &TutorialHand::dragEndPos)(
        "pressSeconds", &TutorialHand::pressSeconds)("dragSeconds", &TutorialHand::dragSeconds)(
        "holdSeconds", &TutorialHand::holdSeconds)("returnSeconds", &TutorialHand::returnSeconds)(
        "restSeconds", &TutorialHand::restSeconds);
}

void TutorialHand::OnEnable() {
    if (!viewer || !viewer->handStartPos || !dragEndPos) {
        engine::Log::Error(
            "TutorialHand on \"{}\": viewer (with its handStartPos) and dragEndPos must be set",
            gameObject().Name());
        return;
    }
    StartRoutine(Play());
}

engine::Routine TutorialHand::Play() {
    engine::Transform& hand = transform();
    const glm::vec3 restScale = hand.LocalScale();
    // The viewer makes its dots in its Start; the first toggle waits for them.
    co_await engine::NextFrame{};
    // With the default timings a round takes 0.25 + (1.0 + 0.5) + 0.25 + (0.4 + 0.5) = 2.9
    // seconds.
    while (true) {
        if (!viewer || !viewer->handStartPos || !dragEndPos) co_return;
        hand.SetPosition(viewer->handStartPos->transform().Position());
        engine::Tweens::Scale(hand, restScale * kPressedScale, pressSeconds);
        co_await engine::Wait{pressSeconds};
        // ChangeShowState only toggles, so the state is checked first; otherwise dots already
        // showing would vanish for the whole drag.
        if (viewer && !viewer->IsShown()) viewer->ChangeShowState();
        engine::Tweens::Move(hand, dragEndPos->transform().Position(), dragSeconds)
            .SetEase(engine::Ease::InOutQuad);
        // One wait covers the movement and the pause at its end, so the dots stay up while the
        // hand holds still.
        co_await engine::Wait{dragSeconds + holdSeconds};
        if (viewer && viewer->IsShown()) viewer->ChangeShowState();
        engine::Tweens::Scale(hand, restScale, pressSeconds);
        co_await engine::Wait{pressSeconds};
        if (!viewer || !viewer->handStartPos) co_return;
        engine::Tweens::Move(hand, viewer->handStartPos->transform().Position(), returnSeconds);
        co_await engine::Wait{returnSeconds + restSeconds};
    }
}

}  // namespace game
