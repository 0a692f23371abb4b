/*
 * Turns each attribution call into one entry of the call log, with the arguments as given; no
 * state is kept between calls, so they may come in any order.
 */
#include "engine/services/AttributionStandIn.h"

namespace engine {

AttributionStandIn::AttributionStandIn(std::filesystem::path callLog) : log_("attribution", std::move(callLog)) {}

void AttributionStandIn::SetDeveloperKey(std::string_view devKey) {
    log_.Record("set_developer_key", {{"dev_key", devKey}});
}

void AttributionStandIn::Init(std::string_view devKey, std::string_view callbackObjectName) {
    log_.Record("init", {{"dev_key", devKey}, {"callback_object", callbackObjectName}});
}

void AttributionStandIn::SetDebug(bool debug) { log_.Record("set_debug", {{"debug", debug}}); }

}  // namespace engine
