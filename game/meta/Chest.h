#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

// One chest of the chest room's row: closed, or opened on the prize or on its coins. The room listens to
// its taps and decides what an opening pays.
class Chest : public engine::Component, public engine::PointerClickHandler {
    ENGINE_TYPE(Chest, engine::Component)

public:
    // The engine's integer draw takes the upper bound exclusive: 20 to 199 coins.
    static constexpr int32_t kMinCoins = 20;
    static constexpr int32_t kMaxCoinsExclusive = 200;

    // Raised by every tap, with this chest.
    engine::Event<Chest&> OnClick;

    engine::Ref<engine::GameObject> awardIconObject;
    engine::Ref<engine::GameObject> noAwardIconObject;
    engine::Ref<engine::GameObject> lockedIconObject;
    engine::Ref<engine::Text> coinText;
    // The chest that holds the room's prize.
    bool WithAward = false;
    bool Opened = false;

    int32_t Coins() const { return coins; }

    // Draws the chest's amount and writes it on its label.
    void SetCoins();
    // Closed, holding coins, until the room marks the prize chest.
    void Lock();
    // Opens on the prize or the coins; a chest already open, or a room without keys, stays as it is.
    void Unlock();

    void OnPointerClick(const engine::PointerEventData& data) override;

    static void DeclareFields(engine::FieldList<Chest>& f);

private:
    int32_t coins = 0;
};

}  // namespace game
