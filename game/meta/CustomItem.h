#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace game {

// One skin tile of the shop: an interface element with the skin's picture, a lock badge while locked and
// an outline tinted to show the selection. CustomizationManager listens to every tile and keeps their
// state in the store; the four tile kinds add the skin's type and the tap that selects it.
class CustomItem : public engine::Component, public engine::PointerClickHandler {
    ENGINE_TYPE(CustomItem, engine::Component)

public:
    static constexpr float kSelectDuration = 0.1f;

    // Raised by Unlock with (tile, withRestart, notSelect).
    engine::Event<CustomItem&, bool, bool> OnUnlocked;

    engine::Color unselectedColor = engine::Color::White();
    engine::Color selectedColor = engine::Color::White();
    engine::Ref<engine::Image> icon;
    // The lock badge: shown as authored until the tile is unlocked.
    engine::Ref<engine::GameObject> lockedIconObject;
    // The image tinted for the selection; the tile's own image unless the scene names another.
    engine::Ref<engine::Image> outlineImage;

    engine::Image* Icon() const { return icon.Get(); }
    bool IsUnlocked() const { return isUnlocked; }

    // Marks the tile unlocked, hides the lock badge and raises OnUnlocked; the manager decides from the flags
    // what is stored, selected and rebuilt.
    virtual void Unlock(bool withRestart, bool notSelect);
    // Tints the outline to selectedColor or unselectedColor over 0.1 s; a locked tile stays as it is.
    virtual void Select(bool enabled);
    // Nothing in the base: the tile kinds select their skin.
    void OnPointerClick(const engine::PointerEventData& data) override;

    static void DeclareFields(engine::FieldList<CustomItem>& f);

protected:
    // Takes the tile's own image as the outline when the scene gives none.
    void Start() override;

private:
    bool isUnlocked = false;
};

}  // namespace game
