#include "engine/ui/EventSystem.h"

#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

bool HandlesPress(const Component& c) {
    return dynamic_cast<const PointerDownHandler*>(&c) || dynamic_cast<const PointerUpHandler*>(&c) ||
           dynamic_cast<const PointerClickHandler*>(&c);
}

// The nearest object from `hit` upwards with an enabled component that `accepts`.
template <typename Accepts>
GameObject* FindTarget(GameObject* hit, Accepts accepts) {
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->Parent()) {
        for (const auto& c : t->gameObject().Components()) {
            if (c->IsActiveAndEnabled() && accepts(*c)) return &t->gameObject();
        }
    }
    return nullptr;
}

// Calls `deliver` on every enabled component of `object` implementing Handler. Collected first as refs:
// a handler may destroy or disable the others.
template <typename Handler, typename Deliver>
void Send(GameObject& object, Deliver deliver) {
    std::vector<Ref<Component>> receivers;
    for (const auto& c : object.Components()) {
        if (dynamic_cast<Handler*>(c.get())) receivers.emplace_back(c.get());
    }
    for (const Ref<Component>& r : receivers) {
        Component* c = r.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        deliver(*dynamic_cast<Handler*>(c));
    }
}

}  // namespace

EventSystem::EventSystem(World& world) : world_(world), input_(world.Service<Input>()) {
    // Input made first, so its own Input-phase handler (applying the queue) runs before this one.
    phaseKey_ = world_.AddPhaseHandler(FramePhase::Input, [this](float) { Process(); });
}

EventSystem::~EventSystem() {
    world_.RemovePhaseHandler(phaseKey_);
}

bool EventSystem::IsOverUI(glm::vec2 screenPoint) const {
    return world_.Service<UiSystem>().Raycast(screenPoint).has_value();
}

int EventSystem::AddSceneHitTest(SceneHitTest test) {
    const int key = nextSceneHitTest_++;
    sceneHitTests_.emplace_back(key, std::move(test));
    return key;
}

void EventSystem::RemoveSceneHitTest(int key) {
    std::erase_if(sceneHitTests_, [key](const auto& entry) { return entry.first == key; });
}

GameObject* EventSystem::SceneHit(glm::vec2 screenPoint) const {
    // A copy: a test may add or remove tests.
    const auto tests = sceneHitTests_;
    for (const auto& [key, test] : tests) {
        if (GameObject* object = test(screenPoint)) return object;
    }
    return nullptr;
}

void EventSystem::Process() {
    const glm::vec2 position = input_.MousePosition();
    const std::optional<UiHit> hit = world_.Service<UiSystem>().Raycast(position);
    overUI_ = hit.has_value();
    overObject_.Reset(hit ? hit->object : nullptr);

    const auto handlesPress = [](const Component& c) { return HandlesPress(c); };
    GameObject* pressTarget = hit && hit->interactable ? FindTarget(hit->object, handlesPress) : nullptr;
    if (!hit && !sceneHitTests_.empty() && (input_.GetMouseButtonDown() || input_.GetMouseButtonUp())) {
        pressTarget = FindTarget(SceneHit(position), handlesPress);
    }

    PointerEventData data;
    data.position = position;
    data.hitObject = overObject_;

    if (input_.GetMouseButtonDown()) {
        pressPosition_ = position;
        pressObject_.Reset(pressTarget);
        data.pressPosition = pressPosition_;
        data.pressObject = pressObject_;
        if (pressTarget) {
            Send<PointerDownHandler>(*pressTarget, [&](PointerDownHandler& h) { h.OnPointerDown(data); });
        }
    }
    data.pressPosition = pressPosition_;
    data.pressObject = pressObject_;

    if (input_.GetMouseButtonUp()) {
        GameObject* pressed = pressObject_.Get();
        pressObject_.Reset();
        if (pressed && pressed->ActiveInHierarchy()) {
            Send<PointerUpHandler>(*pressed, [&](PointerUpHandler& h) { h.OnPointerUp(data); });
            // A cancelled touch (the window lost it) releases without a click.
            if (!input_.CanceledThisFrame() && pressTarget == pressed && pressed->ActiveInHierarchy()) {
                Send<PointerClickHandler>(*pressed, [&](PointerClickHandler& h) { h.OnPointerClick(data); });
            }
        }
    }

    // A press lands where it lands: arriving there is not a move.
    if (input_.MovedThisFrame() && !input_.GetMouseButtonDown() && hit && hit->interactable) {
        if (GameObject* mover = FindTarget(hit->object, [](const Component& c) {
                return dynamic_cast<const PointerMoveHandler*>(&c) != nullptr;
            })) {
            Send<PointerMoveHandler>(*mover, [&](PointerMoveHandler& h) { h.OnPointerMove(data); });
        }
    }
}

}  // namespace engine
