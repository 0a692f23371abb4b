/*
 * Keeps the undrawn indices in a vector and removes each one as it is drawn.
 */
#include "game/props/RandomNoRepeate.h"

#include "engine/core/Random.h"

namespace game {

void RandomNoRepeate::SetCount(int32_t value) {
    count = value;
    Refill();
}

void RandomNoRepeate::Refill() {
    available.clear();
    for (int32_t i = 0; i < count; ++i) available.push_back(i);
}

int32_t RandomNoRepeate::GetAvailable(engine::Random& random) {
    if (available.empty()) Refill();
    // Still empty after a refill means count is 0 or negative.
    if (available.empty()) return 0;
    const int position = random.Range(0, static_cast<int>(available.size()));
    const auto at = available.begin() + position;
    const int32_t value = *at;
    // From {0, 1, 2}, position 1 returns 1 and leaves {0, 2}.
    available.erase(at);
    return value;
}

}  // namespace game
