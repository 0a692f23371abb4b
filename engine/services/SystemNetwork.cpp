/*
 * Walks the system's interface list until one entry counts as a connection; the kind of interface
 * is not told apart.
 */
#include "engine/services/SystemNetwork.h"

#include <ifaddrs.h>
#include <net/if.h>

namespace engine {

NetworkReachability SystemNetwork::Reachability() const {
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) return NetworkReachability::NotReachable;
    bool reachable = false;
    for (const ifaddrs* i = interfaces; i && !reachable; i = i->ifa_next) {
        const unsigned flags = i->ifa_flags;
        // An entry without an address has a null ifa_addr and does not count.
        reachable = i->ifa_addr && (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(interfaces);
    return reachable ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

}  // namespace engine
