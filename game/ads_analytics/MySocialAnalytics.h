#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace game {

// Starts the social-platform SDK when created, and holds the last app event asked for before the SDK was
// ready, to send it once initialisation succeeds.
class MySocialAnalytics final : public engine::Component {
    ENGINE_TYPE(MySocialAnalytics, engine::Component)

public:
    // The last app-event name logged while the SDK was not yet initialised.
    static inline std::string savedMessage;

    void Awake() override;

    // Sends the app event now if the SDK is initialised, otherwise holds it (only the last one is held).
    static void Log(std::string_view text);

private:
    static void InitCallback();
};

}  // namespace game
