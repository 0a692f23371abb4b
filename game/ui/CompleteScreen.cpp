#include "game/ui/CompleteScreen.h"

#include <fmt/format.h>

#include "engine/core/TypeDefinition.h"
#include "engine/ui/Text.h"
#include "game/base/Statistics.h"
#include "game/ui/Button.h"

namespace game {

ENGINE_DEFINE_TYPE(CompleteScreen)

void CompleteScreen::DeclareFields(engine::FieldList<CompleteScreen>& f) {
    f("text", &CompleteScreen::text)("nextLevelButton", &CompleteScreen::nextLevelButton);
}

void CompleteScreen::UpdateCompleteText() {
    if (engine::Text* headline = text.Get()) headline->SetText(fmt::format("LEVEL {} COMPLETE!", Statistics::Level()));
}

}  // namespace game
