/*
 * Gives one shared name to each collision layer number and store key, so that code which writes a
 * value and code which reads it cannot drift apart. Everything is a compile-time constant; there
 * is no state.
 */
#pragma once

#include <cstdint>

namespace game {

// Game-wide constants: the collision layers by which contacts are classified, and the store keys that
// the progress counters and the level flow use.
class Constants {
public:
    // The numbers must agree with the layers set on the game's objects, because contacts are
    // classified by them. They are not contiguous: 15, 17 and 18 have no name here, so do not loop
    // over the range.
    class GameConst {
    public:
        static constexpr int32_t LAYER_AMMUNATION_ID = 9;
        static constexpr int32_t LAYER_HOSTAGE_ID = 10;
        static constexpr int32_t LAYER_WOOD_ID = 11;
        static constexpr int32_t LAYER_ROCK_ID = 12;
        static constexpr int32_t LAYER_WRECK_ID = 13;
        static constexpr int32_t LAYER_DESTROYER_ID = 14;
        static constexpr int32_t LAYER_ROPE_ID = 16;
        static constexpr int32_t LAYER_BOMB_ID = 19;
    };

    // Saved progress is found by these exact strings. Changing one would leave the value stored
    // under the old key unread.
    class StoreKeyNames {
    public:
        static constexpr const char* PLAYER_LEVEL = "Level";
        static constexpr const char* COINS = "Coins";
        static constexpr const char* KEYS = "Keys";
        static constexpr const char* CURRENT_LEVEL_NUMBER = "CurrentLevelNumber";
        static constexpr const char* ALL_LEVELS_COMPLETED = "AllLevelsCompleted";
        // Each customizable category has its own key, so choosing one skin leaves the other three
        // choices alone.
        static constexpr const char* CURRENT_PLAYER_TYPE_ID = "CurrentPlayerTypeId";
        static constexpr const char* CURRENT_HOSTAGE_TYPE_ID = "CurrentHostageTypeId";
        static constexpr const char* CURRENT_ROPE_TYPE_ID = "CurrentRopeTypeId";
        static constexpr const char* CURRENT_AMMUNITION_TYPE_ID = "CurrentAmmunitionTypeId";
    };
};

}  // namespace game
