#pragma once

#include "engine/core/Ref.h"
#include "game/ui/CanvasGroupBased.h"

namespace game {

class Button;
class GiftItemViewer;

// The shop's prize overlay: the skin a rewarded video won, in its viewer, and the button that claims it.
// The shop window drives it.
class ShopRewardForAds : public CanvasGroupBased {
    ENGINE_TYPE(ShopRewardForAds, CanvasGroupBased)

public:
    engine::Ref<game::GiftItemViewer> giftItemViewer;
    engine::Ref<game::Button> claimButton;

    game::GiftItemViewer* GiftItemViewer() const { return giftItemViewer.Get(); }
    game::Button* ClaimButton() const { return claimButton.Get(); }

    static void DeclareFields(engine::FieldList<ShopRewardForAds>& f);
};

}  // namespace game
