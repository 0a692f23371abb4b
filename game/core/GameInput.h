#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"
#include "game/base/OnGameInputEnable.h"

namespace engine {
class Image;
}

namespace game {

// The pointer events of an interface image handed to three operations, as an interface's event trigger
// hands them on: GameInput's own names for its static callbacks would otherwise hide the handlers.
class GameInputEventTrigger : public engine::Component,
                              public engine::PointerDownHandler,
                              public engine::PointerUpHandler,
                              public engine::PointerMoveHandler {
    ENGINE_TYPE(GameInputEventTrigger, engine::Component)

public:
    virtual void PointerDown() = 0;
    virtual void PointerUp() = 0;
    virtual void PointerMove() = 0;

    void OnPointerDown(const engine::PointerEventData&) override { PointerDown(); }
    void OnPointerUp(const engine::PointerEventData&) override { PointerUp(); }
    void OnPointerMove(const engine::PointerEventData&) override { PointerMove(); }
};

// The pointer relay: on a full-screen interface image, it turns the image's pointer events into the static
// callbacks below, and takes OnGameInputEnable from the global event bus to switch the image's catching of
// the pointer on and off. Nothing in the game sends that event; Hint listens to the relay.
class GameInput final : public GameInputEventTrigger {
    ENGINE_TYPE(GameInput, GameInputEventTrigger)

public:
    // Each holds an empty handler from the start, so it is never empty.
    static engine::Event<> OnPointerDown;
    static engine::Event<> OnPointerUp;
    static engine::Event<> OnPointerMove;

    void PointerDown() override { OnPointerDown.Invoke(); }
    void PointerUp() override { OnPointerUp.Invoke(); }
    void PointerMove() override { OnPointerMove.Invoke(); }

    // Takes the image on its object and subscribes to the bus, each time it is enabled; it never
    // unsubscribes, so a relay enabled twice hears every event twice (the second hearing changes nothing).
    void OnEnable() override;

private:
    void OnGameInputEnable(game::OnGameInputEnable event);

    engine::Ref<engine::Image> _image;
};

}  // namespace game
