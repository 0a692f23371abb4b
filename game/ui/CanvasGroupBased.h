#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace engine {
class CanvasGroup;
}

namespace game {

// The base of every screen and screen element: shows and hides its whole object through one canvas
// group (opacity, hit-testing, interactivity), at once or with a fade. Screens are never created or
// destroyed at run time, only shown and hidden. Derived classes use Start and Update as their start and
// per-frame hooks.
class CanvasGroupBased : public engine::Component {
    ENGINE_TYPE(CanvasGroupBased, engine::Component)

public:
    engine::Ref<engine::CanvasGroup> canvasGroup;

    // Raised by Enable and Show with the requested visibility, after the group has been set.
    engine::Event<bool> OnEnableAll;
    // Raised by EnableInteractable.
    engine::Event<bool> OnEnableInteractable;

    // The visibility asked for by the last Enable or Show; false until the first call.
    bool IsShown() const { return isShown; }

    // Shows or hides at once.
    virtual void Enable(bool enabled);
    // Fades the opacity to 1 or 0 over `duration` seconds; touches are taken or refused at once. A fade
    // already running is left to run.
    virtual void Show(bool enabled, float duration);
    // Hit-testing and interactivity only; opacity and IsShown stay.
    virtual void EnableInteractable(bool enabled);

    void Awake() override;

    static void DeclareFields(engine::FieldList<CanvasGroupBased>& f);

protected:
    void SetIsShown(bool value) { isShown = value; }

private:
    void SetTouchable(bool enabled);

    bool isShown = false;
};

}  // namespace game
