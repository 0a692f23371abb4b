#pragma once

#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/core/Ref.h"
#include "game/app/AMonoInstaller.h"

namespace game {

// Registers the scene components and data assets it lists, each of which must be an IComponent.
class MonoInstaller final : public AMonoInstaller {
    ENGINE_TYPE(MonoInstaller, AMonoInstaller)

public:
    static void DeclareFields(engine::FieldList<MonoInstaller>& f) {
        f("_monoBehaviours", &MonoInstaller::_monoBehaviours)("_scriptableObjects", &MonoInstaller::_scriptableObjects);
    }

    void Install(IContainer& container) override;

    std::vector<engine::Ref<engine::Component>> _monoBehaviours;
    std::vector<engine::Ref<engine::DataAsset>> _scriptableObjects;
};

}  // namespace game
