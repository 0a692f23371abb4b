#include "engine/services/SystemNetwork.h"

#include <emscripten.h>

namespace engine {
namespace {

// 0 offline, 1 a carrier's data network (where the browser tells the connection's type), 2 any other network.
EM_JS(int, BrowserNetwork, (), {
    if (typeof navigator == 'undefined' || navigator.onLine === false) return 0;
    var connection = navigator.connection;
    return connection && connection.type == 'cellular' ? 1 : 2;
});

}  // namespace

// The browser's answer: navigator.onLine, and the connection's type where the browser offers it.
NetworkReachability SystemNetwork::Reachability() const {
    switch (BrowserNetwork()) {
        case 0:
            return NetworkReachability::NotReachable;
        case 1:
            return NetworkReachability::ReachableViaCarrierDataNetwork;
        default:
            return NetworkReachability::ReachableViaLocalAreaNetwork;
    }
}

}  // namespace engine
