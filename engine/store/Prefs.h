#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

class KeyValueStore;

// The game's view of the key-value store: read with a default, write, save. Bound by the application to
// the store it opened; while nothing is bound, reads give their defaults and writes are dropped with one
// logged error (a set-up fault, never a silent success).
class Prefs {
public:
    static void Bind(KeyValueStore* store);
    static KeyValueStore* Bound();

    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static void SetInt(std::string_view key, int32_t value);
    static bool HasKey(std::string_view key);
    static bool Save();
};

}  // namespace engine
