/*
 * Declares the overlay's two references as named fields; showing, filling and claiming are done by
 * ShopWindow through the overlay's accessors.
 */
#include "game/meta/ShopRewardForAds.h"

#include "engine/core/TypeDefinition.h"
#include "game/meta/GiftItemViewer.h"
#include "game/ui/Button.h"

namespace game {

ENGINE_DEFINE_TYPE(ShopRewardForAds)

void ShopRewardForAds::DeclareFields(engine::FieldList<ShopRewardForAds>& f) {
    f("giftItemViewer", &ShopRewardForAds::giftItemViewer)("claimButton", &ShopRewardForAds::claimButton);
}

}  // namespace game
