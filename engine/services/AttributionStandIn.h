/*
 * Implements the attribution interface on top of a call log of its own, which Calls() lends out by
 * reference for as long as the object lives.
 */
#pragma once

#include <filesystem>
#include <string>

#include "engine/services/Attribution.h"
#include "engine/services/SdkCallLog.h"

namespace engine {

class AttributionStandIn final : public Attribution {
public:
    explicit AttributionStandIn(std::filesystem::path callLog);

    void SetDeveloperKey(std::string_view devKey) override;
    void Init(std::string_view devKey, std::string_view callbackObjectName) override;
    void SetDebug(bool debug) override;

    const SdkCallLog& Calls() const { return log_; }

private:
    SdkCallLog log_;
};

}  // namespace engine
