/*
 * Holds the lock state and selection tint shared by the shop tiles. Unlock must come before
 * Select, which ignores locked tiles, and selecting one tile does not deselect another.
 */
#include "game/meta/CustomItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeDefinition.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"

namespace game {

ENGINE_DEFINE_TYPE(CustomItem)

void CustomItem::DeclareFields(engine::FieldList<CustomItem>& f) {
    f("unselectedColor", &CustomItem::unselectedColor)("selectedColor", &CustomItem::selectedColor)(
        "icon", &CustomItem::icon)("lockedIconObject", &CustomItem::lockedIconObject)(
        "outlineImage", &CustomItem::outlineImage);
}

void CustomItem::Start() {
    if (!outlineImage) outlineImage = GetComponent<engine::Image>();
}

void CustomItem::Unlock(bool withRestart, bool notSelect) {
    // Set before the event is raised, so a listener can call Select on this tile straight away.
    isUnlocked = true;
    if (engine::GameObject* badge = lockedIconObject.Get()) badge->SetActive(false);
    OnUnlocked.Invoke(*this, withRestart, notSelect);
}

void CustomItem::Select(bool enabled) {
    if (!isUnlocked) return;
    // Repeats the fallback from Start, so a Select that arrives before Start still finds the
    // outline.
    if (!outlineImage) outlineImage = GetComponent<engine::Image>();
    engine::Image* outline = outlineImage.Get();
    if (!outline) return;
    // A quick second tap must not leave two tints fighting over the outline.
    engine::Tweens::Kill(*outline);
    engine::Tweens::Color(*outline, enabled ? selectedColor : unselectedColor, kSelectDuration);
}

void CustomItem::OnPointerClick(const engine::PointerEventData& /*data*/) {}

}  // namespace game
