#pragma once

#include <functional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// The observable record of a run: game states, haptic plays, analytics calls and ad events go here, and
// the automation report lists them with their game time. Kinds: "state", "log", "haptic", "analytics",
// "ad". Without a listener (a normal windowed run) recording costs nothing.
class Journal {
public:
    using Listener = std::function<void(std::string_view kind, const nlohmann::json& value)>;
    static void Record(std::string_view kind, const nlohmann::json& value);
    static void SetListener(Listener listener);
    static bool HasListener();
};

}  // namespace engine
