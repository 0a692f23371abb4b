/*
 * Boils a run's state down to one number for comparing runs. StateHash feeds the physics hash, the
 * game state, the store's entries and one random draw through a Digest, whose result depends on
 * their order, so reordering the steps breaks comparison with hashes recorded earlier.
 */
#include "app/StateHash.h"

#include <fmt/format.h>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/GameManager.h"

namespace ropeshot {
namespace {

// FNV-1a over the bytes of each value.
class Digest {
public:
    void Add(uint64_t value) {
        for (int i = 0; i < 8; ++i) {
            hash_ ^= (value >> (8 * i)) & 0xffu;
            hash_ *= 0x100000001b3ull;
        }
    }
    void Add(const std::string& text) {
        // The length goes first so that "ab", "c" and "a", "bc" give different byte sequences.
        Add(text.size());
        for (const char c : text) {
            hash_ ^= static_cast<unsigned char>(c);
            hash_ *= 0x100000001b3ull;
        }
    }
    uint64_t Value() const { return hash_; }

private:
    uint64_t hash_ = 0xcbf29ce484222325ull;
};

}  // namespace

uint64_t StateHash(engine::World& world, const engine::KeyValueStore* store) {
    Digest digest;
    const engine::PhysicsWorld* physics = world.FindService<engine::PhysicsWorld>();
    digest.Add(physics ? physics->StateHash() : 0);
    const game::GameManager* manager = game::GameManager::Instance();
    // The added 1 keeps a state of value 0 apart from having no manager, which adds 0.
    digest.Add(manager ? static_cast<uint64_t>(manager->CurrentGameState()) + 1 : 0);
    if (store) {
        for (const auto& [key, value] : store->All()) {
            digest.Add(key);
            // Sign extension turns -1 into eight 0xff bytes.
            digest.Add(static_cast<uint64_t>(static_cast<int64_t>(value)));
        }
    }
    // A draw from a copy tells where the source stands without moving it.
    engine::Random random = world.GetRandom();
    digest.Add(random.NextU32());
    return digest.Value();
}

std::string HashText(uint64_t hash) { return fmt::format("{:016x}", hash); }

}  // namespace ropeshot
