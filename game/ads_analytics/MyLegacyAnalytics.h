#pragma once

#include <string>

#include "engine/core/Component.h"

namespace game {

// Holds the keys of a further analytics SDK that this game does not start; it does nothing with them.
class MyLegacyAnalytics final : public engine::Component {
    ENGINE_TYPE(MyLegacyAnalytics, engine::Component)

public:
    static void DeclareFields(engine::FieldList<MyLegacyAnalytics>& f) {
        f("apiKeyIos", &MyLegacyAnalytics::apiKeyIos)("apiKeyAndroid", &MyLegacyAnalytics::apiKeyAndroid);
    }

    std::string apiKeyIos;
    std::string apiKeyAndroid;
};

}  // namespace game
