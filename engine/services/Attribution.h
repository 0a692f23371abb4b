#pragma once

#include <string_view>

namespace engine {

// The install-attribution SDK: a developer key, initialisation naming the scene object that receives the
// SDK's callbacks, and a switch for its debug output.
class Attribution {
public:
    virtual ~Attribution() = default;
    virtual void SetDeveloperKey(std::string_view devKey) = 0;
    virtual void Init(std::string_view devKey, std::string_view callbackObjectName) = 0;
    virtual void SetDebug(bool debug) = 0;
};

}  // namespace engine
