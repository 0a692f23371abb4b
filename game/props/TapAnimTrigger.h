#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {
class Animator;
}

namespace game {

// A press on its object fires the animator trigger _triggerKey. Without an animator set, it takes the first
// one on its object or below and writes "Animator not set" to the log; with none at all, presses do nothing.
class TapAnimTrigger final : public engine::Component, public engine::PointerDownHandler {
    ENGINE_TYPE(TapAnimTrigger, engine::Component)

public:
    std::string _triggerKey;
    engine::Ref<engine::Animator> _animator;

    void Awake() override;
    void OnPointerDown(const engine::PointerEventData& data) override;

    static void DeclareFields(engine::FieldList<TapAnimTrigger>& f);
};

}  // namespace game
