#pragma once

#include <cstdint>
#include <string>

namespace engine {
class World;
class KeyValueStore;
}  // namespace engine

namespace ropeshot {

// A hash taken `t` seconds (game time) into a run, after frame number `frame`.
struct TimedHash {
    double t = 0;
    uint64_t frame = 0;
    uint64_t hash = 0;
    friend bool operator==(const TimedHash&, const TimedHash&) = default;
};

// A digest of everything a run's outcome is made of: the pose and velocity bits of every simulated body
// (in the order they joined the simulation), the game state, every key and value of the progress store,
// and where the world's random source stands. Two runs that agree on it agree bit for bit; a run that parts
// from another shows it in the first hash that differs.
uint64_t StateHash(engine::World& world, const engine::KeyValueStore* store);

// Sixteen hexadecimal digits, as the report writes hashes.
std::string HashText(uint64_t hash);

}  // namespace ropeshot
