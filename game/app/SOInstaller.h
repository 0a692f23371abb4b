#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/app/ASOInstaller.h"

namespace game {

// A data-asset installer that registers the data assets it lists, each of which must be an IComponent.
class SOInstaller final : public ASOInstaller {
    ENGINE_TYPE(SOInstaller, ASOInstaller)

public:
    static void DeclareFields(engine::FieldList<SOInstaller>& f) { f("_components", &SOInstaller::_components); }

    void Install(IContainer& container) override;

    std::vector<engine::Ref<engine::DataAsset>> _components;
};

}  // namespace game
