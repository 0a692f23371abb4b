/*
 * Raises three static events from the pointer handlers of an image; being static, they let
 * listeners subscribe whether or not a relay exists, while a bus event gates the image.
 */
#include "game/core/GameInput.h"

#include "engine/core/TypeDefinition.h"
#include "engine/ui/Image.h"
#include "game/base/GlobalEvents.h"

namespace game {

ENGINE_DEFINE_TYPE(GameInputEventTrigger)
ENGINE_DEFINE_TYPE(GameInput)

namespace {
engine::Event<> WithEmptyHandler() {
    engine::Event<> event;
    event.Add(engine::HandlerKey{}, [] {});
    return event;
}
}  // namespace

engine::Event<> GameInput::OnPointerDown = WithEmptyHandler();
engine::Event<> GameInput::OnPointerUp = WithEmptyHandler();
engine::Event<> GameInput::OnPointerMove = WithEmptyHandler();

void GameInput::OnEnable() {
    _image = GetComponent<engine::Image>();
    GlobalEvents<game::OnGameInputEnable>::Happened.Add(this, &GameInput::OnGameInputEnable);
}

void GameInput::OnGameInputEnable(game::OnGameInputEnable event) {
    // On an object without an image the event has no effect.
    if (engine::Image* image = _image.Get()) image->SetRaycastTarget(event.Flag);
}

}  // namespace game
