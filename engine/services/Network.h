#pragma once

namespace engine {

// What the device reports of its network, as a phone does: none, a carrier's data network, or a local
// network (Wi-Fi, cable).
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// The device's network state. Asking sends nothing anywhere.
class Network {
public:
    virtual ~Network() = default;
    virtual NetworkReachability Reachability() const = 0;
};

}  // namespace engine
