// SimFind: engine::FindObjectsOfType and FindObjectOfType for the sim's
// samplers and autopilot, which look several times a second while a grown
// floor has thousands of components (a find walks them all).
//
// Per type it keeps the components found so far and at each look walks only
// those that came into the World since the last: the World lists its
// components in creation order (their sequence) and appends new ones, so the
// ones past the last sequence seen are new. A component that went away reads
// null through its Ref. Whether an object is active or being destroyed is
// asked at every look, so a look answers what the engine's find would, in
// the same order.
//
// A World is known by its address and by one of its components that still
// lives (the first of its list at the last full search): a World built where
// a dead one was has none of the dead one's components. Another World, or the
// loss of that component, starts a full search again.
#pragma once
#include <vector>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/object.h"
#include "platform/world.h"

template <class T> class SimFind {
public:
    // One per type, for the whole process.
    static SimFind& Of() {
        static SimFind find;
        return find;
    }

    // As engine::FindObjectsOfType<T>(includeInactive).
    std::vector<T*> All(bool includeInactive = false) {
        std::vector<T*> out;
        Visit(includeInactive, [&](T* t) {
            out.push_back(t);
            return true;
        });
        return out;
    }

    // As engine::FindObjectOfType<T>(includeInactive).
    T* First(bool includeInactive = false) {
        T* first = nullptr;
        Visit(includeInactive, [&](T* t) {
            first = t;
            return false;
        });
        return first;
    }

private:
    // Calls `f` on each component a find would list, in order, while it returns true.
    template <class F> void Visit(bool includeInactive, F f) {
        if (!Update()) return;
        bool gone = false;
        for (const engine::Ref<T>& ref : found_) {
            T* t = ref.get();
            if (!t) {
                gone = true;
                continue;
            }
            const engine::GameObject* go = t->gameObject();
            if ((!includeInactive && !go->activeInHierarchy()) || go->destroyQueued()) continue;
            if (!f(t)) break;
        }
        if (gone) Prune();
    }

    void Prune() {
        std::erase_if(found_, [](const engine::Ref<T>& r) { return !r; });
        pruneAt_ = 2 * found_.size() + 16;
    }

    // Brings the list up to the World's components now; false without a World.
    bool Update() {
        engine::World* world = engine::World::Current();
        if (!world) return false;
        const std::vector<engine::Component*>& all = world->allComponents();
        if (world != world_ || !anchor_) {
            world_ = world;
            found_.clear();
            pruneAt_ = 16;
            seen_ = 0;
            anchor_ = nullptr;
            for (engine::Component* c : all)
                if (c) {
                    anchor_ = c;
                    break;
                }
        }
        size_t i = all.size();
        while (i > 0 && (!all[i - 1] || all[i - 1]->sequence() > seen_)) --i;
        for (; i < all.size(); ++i) {
            engine::Component* c = all[i];
            if (!c) continue;
            seen_ = c->sequence();
            if (T* t = engine::detail::CastComponent<T>(c)) found_.emplace_back(t);
        }
        // A look that stops at the first match leaves the gone behind it: the list stays within twice the live.
        if (found_.size() >= pruneAt_) Prune();
        return true;
    }

    const engine::World* world_ = nullptr;
    engine::Ref<engine::Component> anchor_;
    unsigned long long seen_ = 0;  // the sequence of the last component looked at
    std::vector<engine::Ref<T>> found_;
    size_t pruneAt_ = 16;
};
