/*
 * Keeps the register of colliders and bodies and runs the physics step over them. Both live in
 * slots that are reused through free lists, and each component holds the world pointer and its
 * slot number, so the two sides must be set and cleared together. A step syncs transforms, moves
 * the awake bodies, updates pairs and then sends events. Adding a collider files it in both grids,
 * binds it to the nearest registered body above it and marks it for the next pairing; removing it
 * undoes this. A body that comes or goes has the affected colliders bound again.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/overlap.h"
#include "platform/physics/penetration.h"
#include "platform/physics/rigidbody.h"
#include "platform/transform.h"
#include "platform/physics/physics_world_detail.h"

namespace engine {

using namespace physics_world_detail;

const std::string& Collision::tag() const {
    // Static because the function returns a reference, which has to outlive the call when there is
    // no object.
    static const std::string kNone;
    return gameObject ? gameObject->tag() : kNone;
}

bool Collision::CompareTag(std::string_view t) const { return gameObject && gameObject->CompareTag(t); }

PhysicsWorld::PhysicsWorld() { std::fill(std::begin(layerMeets_), std::end(layerMeets_), ~0u); }

PhysicsWorld::~PhysicsWorld() {
    // Components outliving this system (a World tears objects down first, so normally none) must not
    // call back into it.
    for (Entry& e : entries_)
        if (e.collider && Object::Resolve(e.handle)) {
            // The handle is resolved before the pointer is followed, so an entry whose collider is
            // already gone is passed over.
            e.collider->physics_ = nullptr;
            e.collider->entry_ = -1;
        }
    for (BodySlot& b : bodies_)
        if (b.rb) {
            b.rb->physics_ = nullptr;
            b.rb->slot_ = -1;
        }
}

void PhysicsWorld::OnPhase(FramePhase phase, World& world) {
    if (phase == FramePhase::Physics) Step(world.time().deltaTime);
}

std::uint64_t PhysicsWorld::PairKey(int a, int b, bool trigger) {
    // Ordering the two makes (a, b) and (b, a) the same key. PairKey(5, 2, true) sets bit 63 and
    // puts 2 in the upper half and 5 in the lower. Sorted keys therefore list collision pairs
    // before trigger pairs.
    if (a > b) std::swap(a, b);
    return (trigger ? (1ull << 63) : 0ull) | (static_cast<std::uint64_t>(a) << 32) | static_cast<std::uint32_t>(b);
}

void PhysicsWorld::Step(float dt) {
    // Written as a negated test so that a NaN is refused along with zero and negative times. The
    // flag turns away a call made from inside a running step.
    if (!(dt > 0.0f) || stepping_) return;
    stepping_ = true;
    // Comes before the bodies move, so that they are pushed out of colliders where those stand
    // now.
    SyncTransforms();
    const int bodyCount = static_cast<int>(bodies_.size());
    for (int s = 0; s < bodyCount; ++s) {
        if (s + 8 < bodyCount)  // bodies lie all over the heap: ask for the one eight ahead early
            if (const Rigidbody* ahead = bodies_[s + 8].rb) __builtin_prefetch(ahead);
        Rigidbody* rb = bodies_[s].rb;
        if (!rb || rb->isKinematic_ || rb->sleeping_) continue;
        Integrate(s, dt);
    }
    UpdatePairs();
    // Lowered before the events go out: it guards the work on entries and pairs, not the
    // callbacks.
    stepping_ = false;
    Dispatch();
}

// ---------------------------------------------------------------- lookups

// The registered T on `go` or its nearest parent. T is final, so comparing the exact type is the
// dynamic_cast it stands for, at a fraction of the cost (most components tested are of other types).
template <class T>
T* PhysicsWorld::RegisteredOnChain(const GameObject* go) {
    static_assert(std::is_final_v<T>);
    for (const GameObject* g = go; g;) {
        for (const auto& c : g->components()) {
            Component* p = c.get();
            if (p && typeid(*p) == typeid(T))
                if (auto* t = static_cast<T*>(p); t->physics_) return t;
        }
        Transform* parent = g->transform()->parent();
        g = parent ? parent->gameObject() : nullptr;
    }
    return nullptr;
}

Rigidbody* PhysicsWorld::FindBody(const GameObject* go) { return RegisteredOnChain<Rigidbody>(go); }

CharacterController* PhysicsWorld::FindController(const GameObject* go) {
    return RegisteredOnChain<CharacterController>(go);
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::Add(Collider* c) {
    // Adding a collider twice changes nothing.
    if (!c || c->physics_ == this) return;
    int index = 0;
    if (!freeEntries_.empty()) {
        index = freeEntries_.back();
        freeEntries_.pop_back();
    } else {
        index = static_cast<int>(entries_.size());
        // These four arrays share one index, so they must grow together.
        entries_.emplace_back();
        edges_.emplace_back();
        movedFlags_.push_back(0);
        keptKind_.push_back(0);
    }
    Entry& e = entries_[index];
    e = Entry{};
    movedFlags_[index] = 0;
    e.collider = c;
    e.transform = c->transform();
    e.handle = c->handle();
    e.object = c->gameObject();
    e.controller = dynamic_cast<CharacterController*>(c) != nullptr;
    // The grids below file the collider by its bounds, so the pose and the shape have to be worked
    // out first.
    Snapshot(e);
    SetShape(e);
    e.trigger = c->isTrigger();
    SetSolid(index, !e.trigger);
    e.proxy = grid_.Add(e.bounds);
    // Proxy ids are chosen by the grid, so the table grows to fit: id 5 in a table of 3 makes it 6
    // long, with -1 in the gaps.
    if (e.proxy >= static_cast<int>(proxyEntry_.size())) proxyEntry_.resize(e.proxy + 1, -1);
    proxyEntry_[e.proxy] = index;
    e.fatProxy = fatGrid_.Add(e.bounds);
    if (e.fatProxy >= static_cast<int>(fatEntry_.size())) fatEntry_.resize(e.fatProxy + 1, -1);
    fatEntry_[e.fatProxy] = index;
    Refit(index, Vector3{}, false);
    c->physics_ = this;
    c->entry_ = index;
    ++liveEntries_;
    // Runs once the candidate list exists, since it also renews the `never` marks on those edges.
    Rebind(index);
    MarkMoved(index);
}

void PhysicsWorld::Remove(Collider* c) {
    if (!c || c->physics_ != this) return;
    int index = c->entry_;
    // Cleared before the checks below, so the collider is detached even if its slot no longer
    // matches.
    c->physics_ = nullptr;
    c->entry_ = -1;
    if (index < 0 || index >= static_cast<int>(entries_.size()) || entries_[index].collider != c) return;
    // Its pairs end silently; whatever rested on it must fall again.
    for (const Edge& edge : edges_[index]) {
        if (edge.kind == PairKind::None) continue;
        --pairCount_;
        // Only a solid contact can hold a body up, so the end of a trigger pair wakes nobody.
        if (edge.kind == PairKind::Collision) WakeBodyOf(entries_[edge.other]);
    }
    // The slot may soon belong to another collider, and a change left here would be taken for one
    // of its pairs.
    changes_.erase(std::remove_if(changes_.begin(), changes_.end(),
                                  [index](const PairChange& c) { return c.a == index || c.b == index; }),
                   changes_.end());

    Entry& e = entries_[index];
    // Must follow the loop over the edges above, which still needs the pair kinds. The proxies and
    // the body are likewise read before the entry is reset.
    ClearEdges(index);
    grid_.Remove(e.proxy);
    proxyEntry_[e.proxy] = -1;
    fatGrid_.Remove(e.fatProxy);
    fatEntry_[e.fatProxy] = -1;
    if (e.body >= 0) {
        auto& list = bodies_[e.body].entries;
        list.erase(std::remove(list.begin(), list.end(), index), list.end());
    }
    e = Entry{};
    movedFlags_[index] = 0;
    SetSolid(index, false);
    // The slot is offered for reuse only after the grids, edges, body list and solids have let go
    // of it.
    freeEntries_.push_back(index);
    --liveEntries_;
}

void PhysicsWorld::AddBody(Rigidbody* b) {
    if (!b || b->physics_ == this) return;
    int slot = 0;
    if (!freeBodies_.empty()) {
        slot = freeBodies_.back();
        freeBodies_.pop_back();
    } else {
        slot = static_cast<int>(bodies_.size());
        bodies_.emplace_back();
    }
    bodies_[slot] = BodySlot{};
    bodies_[slot].rb = b;
    b->physics_ = this;
    b->slot_ = slot;
    b->WakeUp();
    // Needs the pointer and slot set above, because FindBody sees registered bodies only.
    // Colliders so far held by a body further up move to this nearer one.
    RebindSubtree(b->gameObject());
}

void PhysicsWorld::RemoveBody(Rigidbody* b, bool rebind) {
    if (!b || b->physics_ != this) return;
    int slot = b->slot_;
    // Cleared first so that the search in Rebind no longer finds this body.
    b->physics_ = nullptr;
    b->slot_ = -1;
    if (slot < 0 || slot >= static_cast<int>(bodies_.size()) || bodies_[slot].rb != b) return;
    // Taken out of the slot because the slot is reset before the loop, and Rebind edits the
    // bodies' lists while it runs.
    std::vector<int> list = std::move(bodies_[slot].entries);
    bodies_[slot] = BodySlot{};
    freeBodies_.push_back(slot);
    for (int i : list) {
        // The old list is already gone, so Rebind must not try to erase the index from it.
        entries_[i].body = -1;
        if (rebind) {
            Rebind(i);  // a body further up may take the collider over
        } else {
            // Without a walk up the hierarchy the collider is left with no body; its marks are
            // renewed and it is tested at the next pairing.
            RenewNever(i);
            MarkMoved(i);
        }
    }
}

// Each collider searches upward from its own object, so one with a nearer body keeps that body.
void PhysicsWorld::RebindSubtree(GameObject* root) {
    if (!root) return;
    std::vector<Collider*> colliders;
    root->GetComponentsInChildren<Collider>(colliders, true);
    for (Collider* c : colliders)
        if (c->physics_ == this) Rebind(c->entry_);
}

void PhysicsWorld::Rebind(int index) {
    Entry& e = entries_[index];
    Rigidbody* rb = FindBody(e.object);
    int body = rb ? rb->slot_ : -1;
    // Lists are touched only on a real change, so rebinding to the same body doesn't enter the
    // index twice.
    if (body != e.body) {
        if (e.body >= 0) {
            auto& list = bodies_[e.body].entries;
            list.erase(std::remove(list.begin(), list.end(), index), list.end());
        }
        if (body >= 0) bodies_[body].entries.push_back(index);
        e.body = body;
    }
    // An actor has a body or a controller on its object or above. A plain wall has neither, and
    // two such walls never pair. The walk for a controller is skipped when an earlier test has
    // settled it.
    e.actor = rb != nullptr || e.controller || FindController(e.object) != nullptr;
    // Done even when the body is the same, because the actor flag may have changed and the marks
    // depend on both.
    RenewNever(index);
    MarkMoved(index);
}

}  // namespace engine
