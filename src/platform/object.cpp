/*
 * Gives each Object a table slot when it is constructed and takes the slot back when it is
 * destroyed, so a handle can be checked later without touching the object's own memory.
 */
#include "platform/object.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct Table {
    std::vector<Slot> slots{Slot{}};  // slot 0 reserved for "no object"
    std::vector<uint32_t> free;
    size_t live = 0;
};

Table& T() {
    static Table t;
    return t;
}

}  // namespace

Object::Object() {
    Table& t = T();
    uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
    }
    t.slots[index].object = this;
    handle_ = Handle{index, t.slots[index].generation};
    ++t.live;
}

Object::~Object() {
    Table& t = T();
    Slot& s = t.slots[handle_.index];
    s.object = nullptr;
    // Must grow before the slot is reused: a handle {5, 1} stops resolving once slot 5 is at
    // generation 2, even when a new object sits there.
    ++s.generation;
    t.free.push_back(handle_.index);
    --t.live;
}

Object* Object::Resolve(Handle h) {
    if (h.index == 0) return nullptr;
    Table& t = T();
    if (h.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[h.index];
    return s.generation == h.generation ? s.object : nullptr;
}

size_t Object::LiveCount() { return T().live; }

}  // namespace engine
