/*
 * Hands out slots in one growing table and checks each lookup against the slot's current
 * generation. Register prefers the most recently freed slot, so indexes are reused while ids stay
 * distinct.
 */
#include "engine/core/ObjectId.h"

#include <cassert>
#include <vector>

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    // Starts at 1 so that a default-constructed id (generation 0) never matches a slot.
    uint32_t generation = 1;
};

struct Table {
    std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 stays null
    std::vector<uint32_t> free;
    size_t live = 0;
    uint64_t unregistrations = 0;
};

Table& TheTable() {
    static Table table;
    return table;
}

}  // namespace

ObjectId ObjectTable::Register(Object* object) {
    Table& t = TheTable();
    uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    t.slots[index].object = object;
    ++t.live;
    return {index, t.slots[index].generation};
}

void ObjectTable::Unregister(ObjectId id) {
    Table& t = TheTable();
    assert(Find(id) && "unregistering an id that is not alive");
    Slot& slot = t.slots[id.index];
    slot.object = nullptr;
    // Retires the old id before the slot is reused: an object with id {5, 1} leaves slot 5 at
    // generation 2, the next Register returns {5, 2}, and Find({5, 1}) gives null.
    ++slot.generation;
    t.free.push_back(id.index);
    --t.live;
    ++t.unregistrations;
}

Object* ObjectTable::Find(ObjectId id) {
    Table& t = TheTable();
    // Rejects the null id and indexes beyond the table before the slot is read.
    if (id.index == 0 || id.index >= t.slots.size()) return nullptr;
    const Slot& slot = t.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

size_t ObjectTable::LiveCount() { return TheTable().live; }

uint64_t ObjectTable::Unregistrations() { return TheTable().unregistrations; }

}  // namespace engine
