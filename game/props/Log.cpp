/*
 * Chooses the log's look by rope skin through FindSetup, both in the set-up check and at run time.
 * CheckFields goes through every named skin and reports gaps, while Start looks up only the
 * selected one.
 */
#include "game/props/Log.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeDefinition.h"
#include "game/base/FindSetup.h"
#include "game/meta/CustomizationManager.h"

namespace game {

ENGINE_DEFINE_TYPE(Log)

void Log::DeclareFields(engine::FieldList<Log>& f) { f("logCustomSetups", &Log::logCustomSetups); }

void Log::CheckFields(std::vector<std::string>& problems) const {
    using RopeType = Enums::Customization::RopeType;
    // The value passed to EnumNames serves only to select the overload for this enum.
    for (const auto& [name, type] : EnumNames(RopeType{})) {
        const LogCustomSetup* setup = FindSetup(logCustomSetups, &LogCustomSetup::RopeType, type);
        if (!setup) problems.push_back(fmt::format("logCustomSetups has no look for rope skin {}", name));
        else if (!setup->GraphicObject) problems.push_back(fmt::format("the look for rope skin {} has no GraphicObject", name));
    }
}

void Log::Start() {
    const CustomizationManager* customization = CustomizationManager::InstanceFor(*this);
    // Without a CustomizationManager the plain Rope skin is assumed.
    const auto type = customization ? customization->RopeType() : Enums::Customization::RopeType::Rope;
    // This points into logCustomSetups, so the list must not grow or be reordered afterwards.
    logCustomSetup = FindSetup(logCustomSetups, &LogCustomSetup::RopeType, type);
    engine::GameObject* look = logCustomSetup ? logCustomSetup->GraphicObject.Get() : nullptr;
    if (!look) {
        engine::Log::Error("Log on \"{}\": no look for rope skin {}; it keeps the look it has", gameObject().Name(),
                           static_cast<int>(type));
        return;
    }
    // No other look is switched off, so the rest have to be inactive in the scene already.
    look->SetActive(true);
}

}  // namespace game
