/*
 * Runs one tween sequence that fades the text out and back in without end; with no text assigned,
 * Start does nothing. One loop takes 2 s, two halves of kPulseHalfPeriod.
 */
#include "game/ui/LosingScreen.h"

#include "engine/core/TypeDefinition.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"

namespace game {

ENGINE_DEFINE_TYPE(LosingScreen)

void LosingScreen::DeclareFields(engine::FieldList<LosingScreen>& f) { f("fadedText", &LosingScreen::fadedText); }

void LosingScreen::Start() {
    engine::Text* text = fadedText.Get();
    if (!text) return;
    engine::Tweens::NewSequence(world())
        .Append(engine::Tweens::Fade(*text, 0.0f, kPulseHalfPeriod))
        .Append(engine::Tweens::Fade(*text, 1.0f, kPulseHalfPeriod))
        .SetLoops(-1, engine::LoopType::Restart);
}

}  // namespace game
