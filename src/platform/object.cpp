#include "platform/object.h"

#include <vector>

namespace engine {
namespace detail {
HandleTableView g_handleTable;
}  // namespace detail

namespace {

using Slot = detail::HandleSlot;

struct Table {
    std::vector<Slot> slots{Slot{}};  // slot 0 reserved for "no object"
    std::vector<uint32_t> free;
    size_t live = 0;
};

// Never destroyed: the inline Resolve may still read it while statics go.
Table& T() {
    static Table* t = new Table;
    return *t;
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
        detail::g_handleTable = {t.slots.data(), static_cast<uint32_t>(t.slots.size())};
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

size_t Object::LiveCount() { return T().live; }

}  // namespace engine
