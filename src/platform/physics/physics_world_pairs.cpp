// PhysicsWorld, pairs and events: layer rules, which pairs hold, and the trigger and collision
// events sent once the step's bookkeeping is done.
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/overlap.h"
#include "platform/physics/penetration.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/physics_world_detail.h"
#include "platform/transform.h"

namespace engine {

using namespace physics_world_detail;

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) {
        LogError("IgnoreLayerCollision: layers are 0 to 31 (got " + std::to_string(layerA) + " and " +
                 std::to_string(layerB) + ")");
        return;
    }
    const std::uint32_t a = 1u << layerA, b = 1u << layerB;
    if (GetIgnoreLayerCollision(layerA, layerB) == ignore) return;
    if (ignore) {
        layerMeets_[layerA] &= ~b;
        layerMeets_[layerB] &= ~a;
    } else {
        layerMeets_[layerA] |= b;
        layerMeets_[layerB] |= a;
    }
    layersIgnored_ = false;
    for (std::uint32_t m : layerMeets_) layersIgnored_ = layersIgnored_ || m != ~0u;
    // Every pair is asked again at the next step, so pairs of those layers end (or begin) there.
    for (int i = 0; i < static_cast<int>(entries_.size()); ++i)
        if (entries_[i].collider) MarkMoved(i);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return false;
    return !((layerMeets_[layerA] >> layerB) & 1u);
}

PhysicsWorld::PairKind PhysicsWorld::Classify(const Entry& a, const Entry& b) const {
    if (NeverPair(a, b)) return PairKind::None;
    if (layersIgnored_ && !((layerMeets_[a.object->layer()] >> b.object->layer()) & 1u)) return PairKind::None;
    return a.trigger || b.trigger ? PairKind::Trigger : PairKind::Collision;
}

bool PhysicsWorld::BallsMeet(const Entry& a, const Entry& b) {
    if (!(a.ball > 0.0f && b.ball > 0.0f)) return false;
    // A hair short of touching, so rounding in the exact test could not answer otherwise.
    const float reach = (a.ball + b.ball) * (1.0f - 1e-4f);
    return (a.ballAt - b.ballAt).sqrMagnitude() < reach * reach;
}

bool PhysicsWorld::PairHolds(const Entry& a, const Entry& b, PairKind kind) const {
    if (kind == PairKind::Trigger) return Overlaps(a.shape, b.shape);
    return Overlaps(Inflated(a.shape, contactSkin), b.shape);
}

void PhysicsWorld::UpdatePairs() {
    if (moved_.size() * 8 > entries_.size()) {
        // Many moved (a floor of spinning bundles): reading the flags in order beats sorting.
        moved_.clear();
        for (int i = 0; i < static_cast<int>(movedFlags_.size()); ++i)
            if (movedFlags_[i]) moved_.push_back(i);
    } else {
        std::sort(moved_.begin(), moved_.end());
        moved_.erase(std::unique(moved_.begin(), moved_.end()), moved_.end());
    }

    // Every fat box holds its bounds grown by fitSkin_; a larger contact skin grows the boxes first.
    if (const float skin = contactSkin > 0.0f ? contactSkin : 0.0f; skin > fitSkin_) {
        fitSkin_ = skin;
        for (int i = 0; i < static_cast<int>(entries_.size()); ++i)
            if (entries_[i].collider && !FatHolds(entries_[i], skin)) Refit(i, Vector3{}, true);
    }

    // Pairs of two unmoved colliders keep their answer on their edge; the others are asked again.
    for (int i : moved_) {
        if (edges_[i].empty() || !movedFlags_[i] || !entries_[i].collider) continue;
        const Entry& e = entries_[i];
        Bounds area = Expanded(e.bounds, contactSkin);
        Vector3 amn = area.min(), amx = area.max();
        for (int k = 0; k < static_cast<int>(edges_[i].size()); ++k) {
            const Edge& edge = edges_[i][k];
            if (edge.never && edge.kind == PairKind::None) continue;  // stays None
            const int j = edge.other;
            const Entry& o = entries_[j];
            if (movedFlags_[j] && j < i) continue;  // found from j's side
            PairKind kind = Touches(o, amn, amx) ? Classify(e, o) : PairKind::None;
            // Deep in each other (the balls they hold meet, turned or not): no exact test needed.
            const bool sure = kind == PairKind::Trigger && BallsMeet(e, o);
            if (!sure && kind != PairKind::None && (e.stale || o.stale)) {
                // A box around every turn touched: the exact shapes decide.
                if (e.stale) {
                    MakeExact(i);
                    area = Expanded(e.bounds, contactSkin);
                    amn = area.min();
                    amx = area.max();
                }
                MakeExact(j);
                if (!Touches(o, amn, amx)) kind = PairKind::None;
            }
            if (!sure && kind != PairKind::None && !PairHolds(e, o, kind)) kind = PairKind::None;
            // Something moved against a resting body: let it respond.
            if (kind == PairKind::Collision && IsDynamic(o.body) && !IsDynamic(e.body)) WakeBodyOf(o);
            const PairKind before = edges_[i][k].kind;
            if (kind == before) continue;
            NotePair(i, j, before);
            pairCount_ += (kind != PairKind::None) - (before != PairKind::None);
            SetPairKind(i, k, kind);
        }
    }

    // Events of the pairs whose answer changed, in the order of their keys.
    std::stable_sort(changes_.begin(), changes_.end(),
                     [](const PairChange& x, const PairChange& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; });
    eventKeys_.clear();
    for (size_t c = 0; c < changes_.size(); ++c) {
        const PairChange& ch = changes_[c];
        if (c > 0 && changes_[c - 1].a == ch.a && changes_[c - 1].b == ch.b) continue;  // the first holds the old answer
        const PairKind now = KindOf(ch.a, ch.b);
        if (now == ch.before) continue;
        if (ch.before != PairKind::None) eventKeys_.push_back({PairKey(ch.a, ch.b, ch.before == PairKind::Trigger), false});
        if (now != PairKind::None) eventKeys_.push_back({PairKey(ch.a, ch.b, now == PairKind::Trigger), true});
    }
    changes_.clear();
    std::sort(eventKeys_.begin(), eventKeys_.end());
    auto exitOf = [&](std::uint64_t k) {
        if (!PairIsTrigger(k)) return;  // solid contacts report only their start
        events_.push_back({EventKind::TriggerExit, entries_[PairA(k)].handle, entries_[PairB(k)].handle, {}, {}, {}});
    };
    auto enterOf = [&](std::uint64_t k) {
        const Entry& ea = entries_[PairA(k)];
        const Entry& eb = entries_[PairB(k)];
        PendingEvent ev;
        ev.a = ea.handle;
        ev.b = eb.handle;
        if (PairIsTrigger(k)) {
            ev.kind = EventKind::TriggerEnter;
        } else {
            ev.kind = EventKind::CollisionEnter;
            Penetration p = Penetrate(Inflated(ea.shape, contactSkin), eb.shape);
            ev.point = p.point;
            ev.normal = p.hit ? p.normal : Vector3::up();
            ev.relativeVelocity = VelocityOf(ea) - VelocityOf(eb);
        }
        events_.push_back(ev);
    };
    // A key changes one way only (an answer of another kind has another key).
    for (const auto& [key, enter] : eventKeys_) enter ? enterOf(key) : exitOf(key);
    for (int i : moved_) movedFlags_[i] = 0;
    moved_.clear();
}

void PhysicsWorld::Dispatch() {
    dispatching_.clear();
    dispatching_.swap(events_);
    std::vector<Handle> targets;  // handles, not the lists: callbacks may add or remove components
    for (const PendingEvent& ev : dispatching_) {
        for (int side = 0; side < 2; ++side) {
            auto* self = static_cast<Collider*>(Object::Resolve(side == 0 ? ev.a : ev.b));
            auto* other = static_cast<Collider*>(Object::Resolve(side == 0 ? ev.b : ev.a));
            if (!self || !other) break;
            Collision collision;
            if (ev.kind == EventKind::CollisionEnter) {
                collision.collider = other;
                collision.gameObject = other->gameObject();
                collision.transform = other->transform();
                collision.rigidbody = FindBody(other->gameObject());
                collision.point = ev.point;
                collision.normal = side == 0 ? ev.normal : -ev.normal;
                collision.relativeVelocity = side == 0 ? ev.relativeVelocity : -ev.relativeVelocity;
            }
            // Every component of the collider's object, and of its body's object when that is a parent.
            targets.clear();
            GameObject* go = self->gameObject();
            for (const auto& c : go->components()) targets.push_back(c->handle());
            if (Rigidbody* rb = FindBody(go); rb && rb->gameObject() != go)
                for (const auto& c : rb->gameObject()->components()) targets.push_back(c->handle());
            for (Handle h : targets) {
                auto* c = static_cast<Component*>(Object::Resolve(h));
                if (!c) continue;
                other = static_cast<Collider*>(Object::Resolve(side == 0 ? ev.b : ev.a));
                if (!other) break;
                try {
                    switch (ev.kind) {
                        case EventKind::TriggerEnter: c->OnTriggerEnter(*other); break;
                        case EventKind::TriggerExit: c->OnTriggerExit(*other); break;
                        case EventKind::CollisionEnter: c->OnCollisionEnter(collision); break;
                    }
                } catch (const std::exception& ex) {
                    LogError(std::string("Exception in ") + EventName(static_cast<int>(ev.kind)) + " of " +
                             c->TypeName() + " on '" + c->name() + "': " + ExceptionText(ex));
                }
            }
        }
    }
    dispatching_.clear();
}

}  // namespace engine
