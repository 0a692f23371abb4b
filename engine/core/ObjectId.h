#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

class Object;

// A slot index plus the generation the slot had when the object took it; index 0 is null. A slot's
// generation moves on when its object is deleted, so every old id to it reads as gone from then on.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;

    explicit operator bool() const { return index != 0; }
    friend bool operator==(ObjectId, ObjectId) = default;
};

// The process-wide table behind ObjectId. Main thread only, like everything that touches objects.
class ObjectTable {
public:
    static ObjectId Register(Object* object);
    static void Unregister(ObjectId id);
    static Object* Find(ObjectId id);
    static bool IsAlive(ObjectId id) { return Find(id) != nullptr; }
    static size_t LiveCount();
    // Moves on with every Unregister: a pointer found alive stays alive while this stays.
    static uint64_t Unregistrations();
};

}  // namespace engine
