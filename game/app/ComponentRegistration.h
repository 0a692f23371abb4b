#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "engine/assets/DataAsset.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "game/app/IComponent.h"

namespace game {

// How an error line names a list entry.
inline std::string DescribeEntry(const engine::Component& component) {
    return fmt::format("{} on \"{}\"", component.Type().Name(), component.gameObject().Name());
}
inline std::string DescribeEntry(const engine::DataAsset& asset) {
    return fmt::format("{} \"{}\"", asset.Type().Name(), asset.AssetPath());
}

// Calls Register on each entry of an editor-set list, in list order. An entry that is empty or does not
// implement IComponent is a set-up error: std::invalid_argument names the list and the entry, and the
// entries after it are not registered.
template <typename T>
void RegisterEach(const std::vector<engine::Ref<T>>& entries, std::string_view owner, std::string_view listName,
                  IContainer& container) {
    for (size_t i = 0; i < entries.size(); ++i) {
        T* entry = entries[i].Get();
        if (!entry) {
            throw std::invalid_argument(fmt::format("{}: {}[{}] is empty", owner, listName, i));
        }
        auto* component = dynamic_cast<IComponent*>(entry);
        if (!component) {
            throw std::invalid_argument(fmt::format("{}: {}[{}] ({}) cannot be converted to IComponent", owner,
                                                    listName, i, DescribeEntry(*entry)));
        }
        component->Register(container);
    }
}

// The same check for installer lists, whose entries are typed already.
template <typename T>
void InstallEach(const std::vector<engine::Ref<T>>& entries, std::string_view owner, std::string_view listName,
                 IContainer& container) {
    for (size_t i = 0; i < entries.size(); ++i) {
        T* installer = entries[i].Get();
        if (!installer) throw std::invalid_argument(fmt::format("{}: {}[{}] is empty", owner, listName, i));
        installer->Install(container);
    }
}

}  // namespace game
