// Per-World bookkeeping of the component singletons: for each singleton type
// (a slot), its instance and whether it is shutting down. Kept as a system of
// the World, so every World (each test builds its own) starts fresh and the
// state dies with it.
#pragma once
#include <cstddef>
#include <vector>

#include "platform/object.h"
#include "platform/world.h"

class SingletonWorldState : public engine::WorldSystem {
public:
    struct Entry {
        engine::Ref<engine::Component> instance;
        bool shuttingDown = false;
    };

    // A new slot number for one singleton type (process-wide, stable).
    static size_t NewSlot();

    // The entry of a slot in the current World (created on first use).
    static Entry& Of(size_t slot);
    // The entry of a slot in the current World if that World has any state,
    // without creating it (safe while a World is torn down); nullptr otherwise.
    static Entry* Peek(size_t slot);

private:
    std::vector<Entry> m_entries;
};
