/*
 * Gives each caller of NewSlot its own index and keeps the entry for that index in a vector owned
 * by the current World, which both lookups grow on demand.
 */
#include "foundation/singleton_world_state.h"

#include <atomic>

size_t SingletonWorldState::NewSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

SingletonWorldState::Entry& SingletonWorldState::Of(size_t slot) {
    auto& entries = engine::World::Current()->GetSystem<SingletonWorldState>().m_entries;
    // Growing can move the entries, so don't hold an earlier reference or pointer across this.
    if (entries.size() <= slot) entries.resize(slot + 1);
    return entries[slot];
}

SingletonWorldState::Entry* SingletonWorldState::Peek(size_t slot) {
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    auto* state = world->FindSystem<SingletonWorldState>();
    if (!state) return nullptr;
    if (state->m_entries.size() <= slot) state->m_entries.resize(slot + 1);
    return &state->m_entries[slot];
}
