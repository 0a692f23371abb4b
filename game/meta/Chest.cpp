/*
 * Keeps one chest's closed or opened state and switches its icons to match. A tap only raises
 * OnClick; opening happens when Unlock is called, which picks the icon from WithAward.
 */
#include "game/meta/Chest.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/TypeDefinition.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/base/SoundCue.h"
#include "game/base/Statistics.h"

namespace game {

ENGINE_DEFINE_TYPE(Chest)

namespace {
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.Get()) go->SetActive(shown);
}
}  // namespace

void Chest::DeclareFields(engine::FieldList<Chest>& f) {
    f("awardIconObject", &Chest::awardIconObject)("noAwardIconObject", &Chest::noAwardIconObject)(
        "lockedIconObject", &Chest::lockedIconObject)("coinText", &Chest::coinText);
}

void Chest::SetCoins() {
    coins = world().GetRandom().Range(kMinCoins, kMaxCoinsExclusive);
    if (engine::Text* label = coinText.Get()) label->SetText(fmt::format("{}", coins));
}

void Chest::Lock() {
    SetShown(lockedIconObject, true);
    // Clears the prize mark too, so the prize chest has to be marked after Lock and before Unlock.
    WithAward = false;
    Opened = false;
    SetShown(awardIconObject, false);
    SetShown(noAwardIconObject, false);
}

// A negative count is a damaged store: it opens nothing either.
void Chest::Unlock() {
    // The key count is only read here; opening takes no key and credits no coins.
    if (Statistics::Keys() <= 0 || Opened) return;
    Opened = true;
    PlaySound(world(), sounds::kChestOpen);
    SetShown(lockedIconObject, false);
    SetShown(WithAward ? awardIconObject : noAwardIconObject, true);
}

void Chest::OnPointerClick(const engine::PointerEventData& /*data*/) { OnClick.Invoke(*this); }

}  // namespace game
