#pragma once

#include "engine/services/Network.h"

namespace engine {

// The machine's own answer: a local network while any interface other than the loopback is up and running
// (SystemNetwork.cpp); in the browser, what the browser says of its connection (SystemNetwork.web.cpp).
class SystemNetwork final : public Network {
public:
    NetworkReachability Reachability() const override;
};

}  // namespace engine
