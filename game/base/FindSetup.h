#pragma once

#include <vector>

namespace game {

// The first record of a skinnable object's list whose type is `type` (how every skinnable object picks its
// look from CustomizationManager's current type), or nullptr when the list has none of that type.
template <typename Record, typename Type>
const Record* FindSetup(const std::vector<Record>& records, Type Record::*typeField, Type type) {
    for (const Record& record : records) {
        if (record.*typeField == type) return &record;
    }
    return nullptr;
}

}  // namespace game
