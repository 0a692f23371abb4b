#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/store/Prefs.h"
#include "game/base/Constants.h"

namespace game {

// The meta-game's three counters. Every access goes to the store (no caching), so two readers in one frame
// always agree; every write is saved before it returns.
class Statistics {
public:
    static constexpr int32_t kMaxKeys = 3;
    static constexpr int32_t kMaxCounter = std::numeric_limits<int32_t>::max();

    // A counter one up, staying at kMaxCounter: stored values are whatever the file held.
    static constexpr int32_t OneMore(int32_t value) { return value == kMaxCounter ? value : value + 1; }

    // The level counter shown to the user: 1 for the first level, +1 per completed level, for ever.
    static int32_t Level() { return engine::Prefs::GetInt(Constants::StoreKeyNames::PLAYER_LEVEL, 1); }
    static void SetLevel(int32_t value) { Write(Constants::StoreKeyNames::PLAYER_LEVEL, value); }

    static int32_t Coins() { return engine::Prefs::GetInt(Constants::StoreKeyNames::COINS, 0); }
    static void SetCoins(int32_t value) { Write(Constants::StoreKeyNames::COINS, value); }

    // Clamped to 0..3 on write only: a stored value outside that range is returned as stored.
    static int32_t Keys() { return engine::Prefs::GetInt(Constants::StoreKeyNames::KEYS, 0); }
    static void SetKeys(int32_t value) { Write(Constants::StoreKeyNames::KEYS, std::clamp(value, 0, kMaxKeys)); }

private:
    static void Write(const char* key, int32_t value) {
        engine::Prefs::SetInt(key, value);
        engine::Prefs::Save();
    }
};

}  // namespace game
