#pragma once

#include <algorithm>
#include <vector>

namespace game {

template <typename T>
class GlobalEvents;

// The registry of the global event bus: every channel that has ever had a subscriber, each once, in the
// order of their first subscriptions. Channels are never taken out.
class GlobalEventsMaitenance {
public:
    static inline std::vector<GlobalEvents<void>*> globalEvents;

    static void RegisterNewEventSystem(GlobalEvents<void>& eventSystem) {
        if (std::find(globalEvents.begin(), globalEvents.end(), &eventSystem) == globalEvents.end()) {
            globalEvents.push_back(&eventSystem);
        }
    }
};

}  // namespace game
