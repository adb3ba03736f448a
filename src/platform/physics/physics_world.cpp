#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cstring>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/overlap.h"
#include "platform/physics/penetration.h"
#include "platform/physics/rigidbody.h"
#include "platform/transform.h"

namespace engine {

namespace {

constexpr float kSleepSpeed = 0.05f;     // units per second
constexpr float kSleepTime = 0.3f;       // seconds of rest before sleeping
constexpr int kMaxBodySubsteps = 8;
constexpr int kMaxControllerSubsteps = 64;
constexpr int kPushIterations = 4;
constexpr float kMinDepth = 1e-6f;

Shape Inflated(const Shape& s, float by) {
    Shape o = s;
    o.box.halfExtents += Vector3{by, by, by};
    o.sphere.radius += by;
    o.capsule.radius += by;
    return o;
}

Bounds Expanded(const Bounds& b, float by) {
    Bounds o = b;
    o.extents += Vector3{by, by, by};
    return o;
}

float MinExtent(const Bounds& b) { return std::min({b.extents.x, b.extents.y, b.extents.z}); }

void ApplyConstraints(Vector3& v, int constraints) {
    if (constraints & kFreezePositionX) v.x = 0;
    if (constraints & kFreezePositionY) v.y = 0;
    if (constraints & kFreezePositionZ) v.z = 0;
}

void AddPlane(std::vector<Vector3>& planes, const Vector3& n) {
    for (const Vector3& p : planes)
        if (Vector3::Dot(p, n) > 0.999f) return;
    planes.push_back(n);
}

// Ray against an axis-aligned box, for the broad phase of Raycast.
bool RayHitsBounds(const Vector3& o, const Vector3& d, const Bounds& b, float maxDistance) {
    Vector3 mn = b.min(), mx = b.max();
    float t0 = 0.0f, t1 = maxDistance;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < mn[i] || o[i] > mx[i]) return false;
            continue;
        }
        float a = (mn[i] - o[i]) / d[i], c = (mx[i] - o[i]) / d[i];
        if (a > c) std::swap(a, c);
        t0 = std::max(t0, a);
        t1 = std::min(t1, c);
        if (t0 > t1) return false;
    }
    return true;
}

const char* EventName(int kind) {
    switch (kind) {
        case 0: return "OnTriggerEnter";
        case 1: return "OnTriggerExit";
        default: return "OnCollisionEnter";
    }
}

}  // namespace

const std::string& Collision::tag() const {
    static const std::string kNone;
    return gameObject ? gameObject->tag() : kNone;
}

bool Collision::CompareTag(std::string_view t) const { return gameObject && gameObject->CompareTag(t); }

PhysicsWorld::PhysicsWorld() = default;

PhysicsWorld::~PhysicsWorld() {
    // Components outliving this system (a World tears objects down first, so normally none) must not
    // call back into it.
    for (Entry& e : entries_)
        if (e.collider && Object::Resolve(e.handle)) {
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
    if (a > b) std::swap(a, b);
    return (trigger ? (1ull << 63) : 0ull) | (static_cast<std::uint64_t>(a) << 32) | static_cast<std::uint32_t>(b);
}

// ---------------------------------------------------------------- lookups

Rigidbody* PhysicsWorld::FindBody(const GameObject* go) {
    for (const GameObject* g = go; g;) {
        for (const auto& c : g->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->physics_) return rb;
        Transform* p = g->transform()->parent();
        g = p ? p->gameObject() : nullptr;
    }
    return nullptr;
}

CharacterController* PhysicsWorld::FindController(const GameObject* go) {
    for (const GameObject* g = go; g;) {
        for (const auto& c : g->components())
            if (auto* cc = dynamic_cast<CharacterController*>(c.get()); cc && cc->physics_) return cc;
        Transform* p = g->transform()->parent();
        g = p ? p->gameObject() : nullptr;
    }
    return nullptr;
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::Add(Collider* c) {
    if (!c || c->physics_ == this) return;
    int index = 0;
    if (!freeEntries_.empty()) {
        index = freeEntries_.back();
        freeEntries_.pop_back();
    } else {
        index = static_cast<int>(entries_.size());
        entries_.emplace_back();
        movedFlags_.push_back(0);
    }
    Entry& e = entries_[index];
    e = Entry{};
    movedFlags_[index] = 0;
    e.collider = c;
    e.transform = c->transform();
    e.handle = c->handle();
    e.object = c->gameObject();
    e.controller = dynamic_cast<CharacterController*>(c) != nullptr;
    Snapshot(e);
    e.shape = c->worldShape();
    e.bounds = ShapeBounds(e.shape);
    e.trigger = c->isTrigger();
    e.proxy = grid_.Add(e.bounds);
    if (e.proxy >= static_cast<int>(proxyEntry_.size())) proxyEntry_.resize(e.proxy + 1, -1);
    proxyEntry_[e.proxy] = index;
    c->physics_ = this;
    c->entry_ = index;
    ++liveEntries_;
    Rebind(index);
    MarkMoved(index);
}

void PhysicsWorld::Remove(Collider* c) {
    if (!c || c->physics_ != this) return;
    int index = c->entry_;
    c->physics_ = nullptr;
    c->entry_ = -1;
    if (index < 0 || index >= static_cast<int>(entries_.size()) || entries_[index].collider != c) return;
    // Its pairs end silently; whatever rested on it must fall again.
    auto touches = [index](std::uint64_t k) { return PairA(k) == index || PairB(k) == index; };
    for (std::uint64_t k : pairs_)
        if (touches(k) && !PairIsTrigger(k)) WakeBodyOf(entries_[PairA(k) == index ? PairB(k) : PairA(k)]);
    pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(), touches), pairs_.end());

    Entry& e = entries_[index];
    grid_.Remove(e.proxy);
    proxyEntry_[e.proxy] = -1;
    if (e.body >= 0) {
        auto& list = bodies_[e.body].entries;
        list.erase(std::remove(list.begin(), list.end(), index), list.end());
    }
    e = Entry{};
    movedFlags_[index] = 0;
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
    RebindSubtree(b->gameObject());
}

void PhysicsWorld::RemoveBody(Rigidbody* b, bool rebind) {
    if (!b || b->physics_ != this) return;
    int slot = b->slot_;
    b->physics_ = nullptr;
    b->slot_ = -1;
    if (slot < 0 || slot >= static_cast<int>(bodies_.size()) || bodies_[slot].rb != b) return;
    std::vector<int> list = std::move(bodies_[slot].entries);
    bodies_[slot] = BodySlot{};
    freeBodies_.push_back(slot);
    for (int i : list) {
        entries_[i].body = -1;
        if (rebind) Rebind(i);  // a body further up may take the collider over
        else MarkMoved(i);
    }
}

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
    if (body != e.body) {
        if (e.body >= 0) {
            auto& list = bodies_[e.body].entries;
            list.erase(std::remove(list.begin(), list.end(), index), list.end());
        }
        if (body >= 0) bodies_[body].entries.push_back(index);
        e.body = body;
    }
    e.actor = rb != nullptr || e.controller || FindController(e.object) != nullptr;
    MarkMoved(index);
}

void PhysicsWorld::MarkMoved(int index) {
    Entry& e = entries_[index];
    if (e.moved) return;
    e.moved = true;
    movedFlags_[index] = 1;
    moved_.push_back(index);
}

// ---------------------------------------------------------------- change detection

bool PhysicsWorld::Changed(const Entry& e) const {
    float key[8];
    e.collider->GeometryKey(key);
    if (std::memcmp(key, e.key, sizeof key) != 0) return true;
    if (e.deep) return true;
    const Transform* t = e.transform;
    for (int i = 0; i < e.linkCount; ++i, t = t->parent()) {
        const Link& l = e.links[i];
        if (t != l.t || !(t->localPosition() == l.p) || !(t->localRotation() == l.r) || !(t->localScale() == l.s))
            return true;
    }
    return t != nullptr;  // re-parented under a longer chain
}

void PhysicsWorld::Snapshot(Entry& e) {
    e.collider->GeometryKey(e.key);
    const Transform* t = e.transform;
    int n = 0;
    for (; t && n < kMaxLinks; t = t->parent(), ++n) e.links[n] = Link{t, t->localPosition(), t->localRotation(), t->localScale()};
    e.linkCount = n;
    e.deep = t != nullptr;
}

void PhysicsWorld::Refresh(int index) {
    Entry& e = entries_[index];
    // A different chain of parents may mean a different body or controller.
    bool reparented = e.deep;  // beyond the recorded links a change of parents cannot be told
    {
        const Transform* t = e.collider->transform();
        for (int i = 0; i < e.linkCount && t; ++i, t = t->parent())
            if (e.links[i].t != t) reparented = true;
        if (!e.deep && e.linkCount < kMaxLinks) {
            int n = 0;
            for (const Transform* u = e.collider->transform(); u; u = u->parent()) ++n;
            if (n != e.linkCount) reparented = true;
        }
    }
    Snapshot(e);
    e.shape = e.collider->worldShape();
    e.bounds = ShapeBounds(e.shape);
    e.trigger = e.collider->isTrigger();
    grid_.Move(e.proxy, e.bounds);
    MarkMoved(index);
    if (reparented) Rebind(index);
    // Moved from outside while asleep: fall again.
    WakeBodyOf(e);
}

void PhysicsWorld::SyncTransforms() {
    for (int i = 0; i < static_cast<int>(entries_.size()); ++i) {
        Entry& e = entries_[i];
        if (e.collider && Changed(e)) Refresh(i);
    }
}

// ---------------------------------------------------------------- bodies

bool PhysicsWorld::IsDynamic(int body) const {
    return body >= 0 && bodies_[body].rb && !bodies_[body].rb->isKinematic_;
}

void PhysicsWorld::WakeBodyOf(const Entry& e) {
    if (e.body >= 0 && bodies_[e.body].rb) {
        Rigidbody* rb = bodies_[e.body].rb;
        if (rb->sleeping_) rb->WakeUp();
    }
}

Vector3 PhysicsWorld::VelocityOf(const Entry& e) const {
    if (e.body >= 0 && bodies_[e.body].rb) {
        const Rigidbody* rb = bodies_[e.body].rb;
        return rb->isKinematic_ ? rb->velocity_ : rb->impactVelocity_;
    }
    if (e.controller) return static_cast<const CharacterController*>(e.collider)->velocity_;
    return Vector3{};
}

void PhysicsWorld::Integrate(int slot, float dt) {
    Rigidbody& rb = *bodies_[slot].rb;
    Transform* tf = rb.transform();
    const std::vector<int>& own = bodies_[slot].entries;

    // Solid shapes of the body, moved along as it moves.
    shapeScratch_.clear();
    float minSize = INFINITY;
    for (int i : own) {
        const Entry& e = entries_[i];
        if (e.trigger) continue;
        shapeScratch_.push_back(e.shape);
        minSize = std::min(minSize, MinExtent(e.bounds));
    }
    Vector3 accel = (rb.useGravity_ ? gravity : Vector3{}) + rb.pendingForce_;
    rb.pendingForce_ = Vector3{};
    Vector3 v = rb.velocity_;
    float reach = (v.magnitude() + accel.magnitude() * dt) * dt;
    int steps = 1;
    if (!shapeScratch_.empty() && reach > 0.0f)
        steps = Mathf::Clamp(static_cast<int>(std::ceil(reach / std::max(minSize, 0.02f))), 1, kMaxBodySubsteps);
    float h = dt / static_cast<float>(steps);

    Vector3 total{};
    bool contact = false, supported = false;
    for (int s = 0; s < steps; ++s) {
        v += accel * h;
        v *= std::max(0.0f, 1.0f - rb.drag_ * h);
        ApplyConstraints(v, rb.constraints_);
        Vector3 move = v * h;
        for (Shape& sh : shapeScratch_) sh = sh.Translated(move);
        total += move;

        normalScratch_.clear();
        for (int iter = 0; iter < kPushIterations; ++iter) {
            bool pushed = false;
            for (size_t k = 0; k < shapeScratch_.size(); ++k) {
                candidates_.clear();
                grid_.Query(Expanded(ShapeBounds(shapeScratch_[k]), contactSkin), candidates_);
                for (int proxy : candidates_) {
                    const Entry& o = entries_[proxyEntry_[proxy]];
                    if (o.trigger || o.body == slot || o.object == rb.gameObject()) continue;
                    Penetration p = Penetrate(shapeScratch_[k], o.shape);
                    if (!p.hit) continue;
                    AddPlane(normalScratch_, p.normal);
                    if (p.depth <= kMinDepth) continue;
                    Vector3 push = p.normal * p.depth;
                    ApplyConstraints(push, rb.constraints_);
                    for (Shape& sh : shapeScratch_) sh = sh.Translated(push);
                    total += push;
                    pushed = true;
                }
            }
            if (!pushed) break;
        }
        // No bounce: take out the speed into each contact, and some sliding speed with it.
        for (const Vector3& n : normalScratch_) {
            float vn = Vector3::Dot(v, n);
            if (n.y > 0.5f) supported = true;
            if (vn >= 0.0f) continue;
            if (!contact) rb.impactVelocity_ = v;
            contact = true;
            v -= n * vn;
            Vector3 vt = v - n * Vector3::Dot(v, n);
            float slide = vt.magnitude(), drop = friction * -vn;
            v -= slide <= drop ? vt : vt * (drop / slide);
        }
    }
    if (!contact) rb.impactVelocity_ = v;
    rb.velocity_ = v;
    if (!(total == Vector3{})) {
        tf->setPosition(tf->position() + total);
        for (int i : own) Refresh(i);
    }
    if (supported && v.magnitude() < kSleepSpeed) {
        rb.restTime_ += dt;
        if (rb.restTime_ >= kSleepTime) rb.Sleep();
    } else {
        rb.restTime_ = 0.0f;
    }
}

int PhysicsWorld::MoveController(CharacterController& cc, const Vector3& motion) {
    int index = cc.entry_;
    if (cc.physics_ != this || index < 0) return kCollisionNone;
    // Obstacles changed since the last step are brought up to date once a frame, and each candidate
    // is checked again before use.
    World* w = World::Current();
    long long frame = w ? w->time().frameCount : 0;
    if (frame != lastControllerSync_) {
        lastControllerSync_ = frame;
        SyncTransforms();
    } else if (Changed(entries_[index])) {
        Refresh(index);
    }
    Transform* tf = cc.transform();
    Shape shape = entries_[index].shape;
    float maxStep = std::max(shape.capsule.radius * 0.5f, 1e-3f);
    float dist = motion.magnitude();
    int steps = Mathf::Clamp(static_cast<int>(std::ceil(dist / maxStep)), 1, kMaxControllerSubsteps);
    Vector3 step = motion / static_cast<float>(steps);
    float groundY = std::cos(cc.slopeLimit_ * Mathf::Deg2Rad);
    int flags = kCollisionNone;
    Vector3 total{};
    std::vector<Vector3>& planes = normalScratch_;
    planes.clear();
    for (int s = 0; s < steps; ++s) {
        // Motion into a wall already met is taken out, so the rest slides along it.
        Vector3 d = step;
        for (const Vector3& n : planes) {
            float dn = Vector3::Dot(d, n);
            if (dn < 0.0f) d -= n * dn;
        }
        shape = shape.Translated(d);
        total += d;
        for (int iter = 0; iter < kPushIterations; ++iter) {
            bool pushed = false;
            candidates_.clear();
            grid_.Query(Expanded(ShapeBounds(shape), contactSkin), candidates_);
            for (int proxy : candidates_) {
                int oi = proxyEntry_[proxy];
                if (oi != index && Changed(entries_[oi])) Refresh(oi);
                const Entry& o = entries_[oi];
                if (oi == index || o.trigger || o.object == cc.gameObject()) continue;
                if (o.object->transform()->IsChildOf(tf)) continue;  // what it carries
                Penetration p = Penetrate(shape, o.shape);
                if (!p.hit || p.depth <= kMinDepth) continue;
                if (p.normal.y >= groundY) flags |= kCollisionBelow;
                else if (p.normal.y <= -0.7f) flags |= kCollisionAbove;
                else flags |= kCollisionSides;
                Vector3 push = p.normal * p.depth;
                shape = shape.Translated(push);
                total += push;
                AddPlane(planes, p.normal);
                pushed = true;
            }
            if (!pushed) break;
        }
    }
    tf->setPosition(tf->position() + total);
    Refresh(index);
    float dt = w ? w->time().deltaTime : 0.0f;
    cc.velocity_ = dt > 0.0f ? total / dt : Vector3{};
    cc.collisionFlags_ = flags;
    cc.isGrounded_ = (flags & kCollisionBelow) != 0;
    return flags;
}

// ---------------------------------------------------------------- pairs and events

PhysicsWorld::PairKind PhysicsWorld::Classify(const Entry& a, const Entry& b) const {
    if (a.object == b.object) return PairKind::None;
    if (a.body >= 0 && a.body == b.body) return PairKind::None;
    if (!a.actor && !b.actor) return PairKind::None;
    return a.trigger || b.trigger ? PairKind::Trigger : PairKind::Collision;
}

bool PhysicsWorld::PairHolds(const Entry& a, const Entry& b, PairKind kind) const {
    if (kind == PairKind::Trigger) return Overlaps(a.shape, b.shape);
    return Overlaps(Inflated(a.shape, contactSkin), b.shape);
}

void PhysicsWorld::UpdatePairs() {
    std::sort(moved_.begin(), moved_.end());
    moved_.erase(std::unique(moved_.begin(), moved_.end()), moved_.end());

    // Pairs of two unmoved colliders keep their answer.
    kept_.clear();
    for (std::uint64_t k : pairs_)
        if (!movedFlags_[PairA(k)] && !movedFlags_[PairB(k)]) kept_.push_back(k);

    fresh_.clear();
    for (int i : moved_) {
        Entry& e = entries_[i];
        if (!e.collider || !e.moved) continue;
        candidates_.clear();
        grid_.Query(Expanded(e.bounds, contactSkin), candidates_);
        for (int proxy : candidates_) {
            int j = proxyEntry_[proxy];
            if (j == i || j < 0) continue;
            const Entry& o = entries_[j];
            if (o.moved && j < i) continue;  // found from j's side
            PairKind kind = Classify(e, o);
            if (kind == PairKind::None || !PairHolds(e, o, kind)) continue;
            fresh_.push_back(PairKey(i, j, kind == PairKind::Trigger));
            // Something moved against a resting body: let it respond.
            if (kind == PairKind::Collision) {
                if (IsDynamic(o.body) && !IsDynamic(e.body)) WakeBodyOf(o);
            }
        }
    }
    std::sort(fresh_.begin(), fresh_.end());
    next_.clear();
    std::merge(kept_.begin(), kept_.end(), fresh_.begin(), fresh_.end(), std::back_inserter(next_));

    // Diff against last step: both lists are sorted.
    size_t a = 0, b = 0;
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
    while (a < pairs_.size() || b < next_.size()) {
        if (b == next_.size() || (a < pairs_.size() && pairs_[a] < next_[b])) {
            exitOf(pairs_[a++]);
        } else if (a == pairs_.size() || next_[b] < pairs_[a]) {
            enterOf(next_[b++]);
        } else {
            ++a;
            ++b;
        }
    }
    pairs_.swap(next_);
    for (int i : moved_) {
        entries_[i].moved = false;
        movedFlags_[i] = 0;
    }
    moved_.clear();
}

void PhysicsWorld::Dispatch() {
    dispatching_.clear();
    dispatching_.swap(events_);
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
            targetScratch_.clear();
            GameObject* go = self->gameObject();
            for (const auto& c : go->components()) targetScratch_.push_back(c->handle());
            if (Rigidbody* rb = FindBody(go); rb && rb->gameObject() != go)
                for (const auto& c : rb->gameObject()->components()) targetScratch_.push_back(c->handle());
            std::vector<Handle> targets = targetScratch_;  // callbacks may add or remove components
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

void PhysicsWorld::Step(float dt) {
    if (!(dt > 0.0f) || stepping_) return;
    stepping_ = true;
    SyncTransforms();
    for (int s = 0; s < static_cast<int>(bodies_.size()); ++s) {
        Rigidbody* rb = bodies_[s].rb;
        if (!rb || rb->isKinematic_ || rb->sleeping_) continue;
        Integrate(s, dt);
    }
    UpdatePairs();
    stepping_ = false;
    Dispatch();
}

// ---------------------------------------------------------------- queries

void PhysicsWorld::OverlapSphere(const Vector3& center, float radius, int layerMask, std::vector<Collider*>& out) {
    if (!stepping_) SyncTransforms();
    SphereShape sphere{center, std::fabs(radius)};
    Shape s = Shape::Of(sphere);
    candidates_.clear();
    grid_.Query(ShapeBounds(sphere), candidates_);
    std::sort(candidates_.begin(), candidates_.end(), [&](int x, int y) { return proxyEntry_[x] < proxyEntry_[y]; });
    for (int proxy : candidates_) {
        const Entry& e = entries_[proxyEntry_[proxy]];
        if (!((static_cast<unsigned>(layerMask) >> e.object->layer()) & 1u)) continue;
        if (Overlaps(s, e.shape)) out.push_back(e.collider);
    }
}

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, int layerMask, bool includeTriggers, RaycastHit* hit) {
    if (!stepping_) SyncTransforms();
    Vector3 dir = ray.direction.normalized();
    if (dir.sqrMagnitude() == 0.0f) return false;
    bool found = false;
    RaycastHit best;
    best.distance = maxDistance;
    for (const Entry& e : entries_) {
        if (!e.collider || (e.trigger && !includeTriggers)) continue;
        if (!((static_cast<unsigned>(layerMask) >> e.object->layer()) & 1u)) continue;
        if (!RayHitsBounds(ray.origin, dir, e.bounds, best.distance)) continue;
        RaycastHit h;
        if (engine::Raycast(Ray{ray.origin, dir}, e.shape, best.distance, &h) && (!found || h.distance < best.distance)) {
            best = h;
            best.collider = e.collider;
            found = true;
        }
    }
    if (found && hit) *hit = best;
    return found;
}

}  // namespace engine
