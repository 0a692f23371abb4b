/*
 * Passes each record straight to one process-wide listener and stores nothing; setting a listener
 * replaces the previous one, and an empty one switches recording off.
 */
#include "engine/core/Journal.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {
Journal::Listener& TheListener() {
    static Journal::Listener listener;
    return listener;
}
}  // namespace

void Journal::Record(std::string_view kind, const nlohmann::json& value) {
    if (auto& l = TheListener()) l(kind, value);
}

void Journal::SetListener(Listener listener) { TheListener() = std::move(listener); }

bool Journal::HasListener() { return static_cast<bool>(TheListener()); }

}  // namespace engine
