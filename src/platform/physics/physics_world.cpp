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
#include "platform/transform.h"

namespace engine {

namespace {

constexpr float kSleepSpeed = 0.05f;     // units per second
constexpr float kSleepTime = 0.3f;       // seconds of rest before sleeping
constexpr int kMaxBodySubsteps = 8;
constexpr int kMaxControllerSubsteps = 64;
constexpr int kPushIterations = 4;
constexpr float kMinDepth = 1e-6f;
// Fat boxes: grown this much past the bounds (plus the contact skin), and stretched this many times
// the motion that broke the last one, so a spinning bundle never re-files and a walker every few steps.
constexpr float kFatMargin = 0.1f;
constexpr float kFatStretch = 4.0f;
// Turning in place: the largest tilt of the turn's axis off the vertical (sine of half its angle, as
// the turn quaternion's horizontal part measures it) that still counts as a turn about the vertical.
constexpr float kTurnTilt = 1e-3f;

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

PhysicsWorld::PhysicsWorld() { std::fill(std::begin(layerMeets_), std::end(layerMeets_), ~0u); }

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
        edges_.emplace_back();
        movedFlags_.push_back(0);
        solidFlags_.push_back(0);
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
    Snapshot(e);
    SetShape(e);
    e.trigger = c->isTrigger();
    solidFlags_[index] = !e.trigger;
    e.proxy = grid_.Add(e.bounds);
    if (e.proxy >= static_cast<int>(proxyEntry_.size())) proxyEntry_.resize(e.proxy + 1, -1);
    proxyEntry_[e.proxy] = index;
    e.fatProxy = fatGrid_.Add(e.bounds);
    if (e.fatProxy >= static_cast<int>(fatEntry_.size())) fatEntry_.resize(e.fatProxy + 1, -1);
    fatEntry_[e.fatProxy] = index;
    Refit(index, Vector3{}, false);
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
    for (const Edge& edge : edges_[index]) {
        if (edge.kind == PairKind::None) continue;
        --pairCount_;
        if (edge.kind == PairKind::Collision) WakeBodyOf(entries_[edge.other]);
    }
    changes_.erase(std::remove_if(changes_.begin(), changes_.end(),
                                  [index](const PairChange& c) { return c.a == index || c.b == index; }),
                   changes_.end());

    Entry& e = entries_[index];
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
    solidFlags_[index] = 0;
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
    if (movedFlags_[index]) return;
    movedFlags_[index] = 1;
    moved_.push_back(index);
}

// ---------------------------------------------------------------- change detection

bool PhysicsWorld::Changed(const Entry& e) const {
    float key[8];
    e.collider->GeometryKey(key);
    if (!SameKey(key, e.key)) return true;
    if (e.deep) return true;
    const Transform* t = e.transform;
    for (int i = 0; i < e.linkCount; ++i, t = t->parent()) {
        const Link& l = e.links[i];
        if (t != l.t || !(t->localPosition() == l.p) || !(t->localRotation() == l.r) || !(t->localScale() == l.s))
            return true;
    }
    return t != nullptr;  // re-parented under a longer chain
}

bool PhysicsWorld::SameKey(const float a[8], const float b[8]) {
    // Bit for bit, as memcmp would, without the call.
    std::uint64_t x[4], y[4];
    std::memcpy(x, a, sizeof x);
    std::memcpy(y, b, sizeof y);
    return ((x[0] ^ y[0]) | (x[1] ^ y[1]) | (x[2] ^ y[2]) | (x[3] ^ y[3])) == 0;
}

int PhysicsWorld::ChangeOf(const Entry& e) const {
    float key[8];
    e.collider->GeometryKey(key);
    if (!SameKey(key, e.key) || e.deep) return 2;
    const Transform* t = e.transform;
    int change = 0;
    for (int i = 0; i < e.linkCount; ++i, t = t->parent()) {
        const Link& l = e.links[i];
        if (t != l.t || !(t->localPosition() == l.p) || !(t->localScale() == l.s)) return 2;
        if (!(t->localRotation() == l.r)) {
            if (i > 0) return 2;
            change = 1;
        }
    }
    if (t != nullptr) return 2;  // re-parented under a longer chain
    return change == 1 && e.linkCount == 1 ? 1 : change == 0 ? 0 : 2;
}

bool PhysicsWorld::TryTurn(int index) {
    Entry& e = entries_[index];
    if (!e.turnable || !e.trigger || e.controller || IsDynamic(e.body)) return false;
    const Quaternion q = e.transform->localRotation();
    // The turn since the last exact pose, and how far its axis leans off the vertical.
    const Quaternion d = q * e.exactRot.inverse();
    const float tilt = std::sqrt(d.x * d.x + d.z * d.z);
    if (!(tilt <= kTurnTilt)) return false;
    if (!e.stale) {
        if (!e.looseReady) {
            // Points of the shape lie within `reach` of the pivot; a turn whose axis leans by at most
            // kTurnTilt moves their height by at most 4 * kTurnTilt * reach. `eps` covers rounding.
            const Vector3 p = e.pivot;
            const float big = std::max({std::fabs(p.x), std::fabs(p.y), std::fabs(p.z), e.reach});
            const float eps = 1e-5f * (e.reach + big) + 1e-6f;
            const float slack = 4.0f * (kTurnTilt + 1e-6f) * e.reach + eps;
            const float r = e.reach + eps;
            const Vector3 outerMn{p.x - r, std::max(e.yLo - slack, p.y - r), p.z - r};
            const Vector3 outerMx{p.x + r, std::min(e.yHi + slack, p.y + r), p.z + r};
            // What every such turn still covers: the ball of `core` around the pivot, and the height
            // range less the slack.
            const float c = e.core - eps;
            if (!(c > 0.0f)) return false;
            Vector3 innerMn{p.x - c, p.y - c, p.z - c}, innerMx{p.x + c, p.y + c, p.z + c};
            if (e.yLo + slack <= e.yHi - slack) {
                innerMn.y = std::min(innerMn.y, e.yLo + slack);
                innerMx.y = std::max(innerMx.y, e.yHi - slack);
            }
            // Bounds between the two are filed in the same cells as now: nothing to re-file.
            if (!grid_.CellsAre(e.proxy, outerMn, outerMx) || !grid_.CellsAre(e.proxy, innerMn, innerMx)) {
                e.turnable = false;  // until the next exact pose
                return false;
            }
            e.looseMn = outerMn;
            e.looseMx = outerMx;
            e.looseReady = true;
        }
        e.bounds.SetMinMax(e.looseMn, e.looseMx);
        e.mn = e.bounds.min();
        e.mx = e.bounds.max();
        grid_.SetBoundsInPlace(e.proxy, e.bounds);
        e.stale = true;
        // What every turn about the pivot holds.
        e.ballAt = e.pivot;
        e.ball = e.core;
        if (!FatHolds(e, FitSkin())) Refit(index, Vector3{}, true);
    }
    e.links[0].r = q;
    MarkMoved(index);
    WakeBodyOf(e);
    return true;
}

void PhysicsWorld::MakeExact(int index) {
    Entry& e = entries_[index];
    if (!e.stale) return;
    SetShape(e);  // from the recorded pose
    grid_.SetBoundsInPlace(e.proxy, e.bounds);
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
    // A different chain of parents may mean a different body or controller; beyond the recorded
    // links a change of parents cannot be told. The chain is compared and recorded in one walk.
    const bool wasDeep = e.deep;
    const int oldCount = e.linkCount;
    bool reparented = wasDeep;
    const Transform* t = e.transform;
    int n = 0;
    for (; t && n < kMaxLinks; t = t->parent(), ++n) {
        if (n < oldCount && e.links[n].t != t) reparented = true;
        e.links[n] = Link{t, t->localPosition(), t->localRotation(), t->localScale()};
    }
    if (!wasDeep && oldCount < kMaxLinks && (t != nullptr || n != oldCount)) reparented = true;
    e.linkCount = n;
    e.deep = t != nullptr;
    e.collider->GeometryKey(e.key);

    const Vector3 before = e.bounds.center;
    SetShape(e);
    e.trigger = e.collider->isTrigger();
    solidFlags_[index] = !e.trigger;
    grid_.Move(e.proxy, e.bounds);
    if (!FatHolds(e, FitSkin())) {
        const Vector3 motion = e.bounds.center - before;
        Refit(index, motion, motion == Vector3{});
    }
    MarkMoved(index);
    if (reparented) Rebind(index);
    // Moved from outside while asleep: fall again.
    WakeBodyOf(e);
}

void PhysicsWorld::SetShape(Entry& e) {
    if (e.linkCount == 1 && !e.deep) {
        // A root object: its world pose is its local one, as recorded just now.
        const Link& l = e.links[0];
        e.shape = e.collider->WorldShapeFor(l.p, l.r, l.s);
    } else {
        e.shape = e.collider->worldShape();
    }
    e.bounds = ShapeBounds(e.shape);
    e.mn = e.bounds.min();
    e.mx = e.bounds.max();
    e.stale = false;
    e.looseReady = false;
    e.turnable = false;
    Vector3 c{};
    float radius = 0.0f, thin = 0.0f;
    switch (e.shape.kind) {
        case ShapeKind::Box: {
            const Vector3 h = e.shape.box.halfExtents;
            c = e.shape.box.center;
            radius = h.magnitude();
            thin = std::min({std::fabs(h.x), std::fabs(h.y), std::fabs(h.z)});
            break;
        }
        case ShapeKind::Sphere:
            c = e.shape.sphere.center;
            radius = thin = std::fabs(e.shape.sphere.radius);
            break;
        case ShapeKind::Capsule:
            c = (e.shape.capsule.p0 + e.shape.capsule.p1) * 0.5f;
            thin = std::fabs(e.shape.capsule.radius);
            radius = (e.shape.capsule.p1 - e.shape.capsule.p0).magnitude() * 0.5f + thin;
            break;
    }
    // The ball the exact shape holds.
    e.ballAt = c;
    e.ball = thin;
    if (e.linkCount == 1 && !e.deep) {
        // What a later turn in place needs to know of this pose.
        const Link& l = e.links[0];
        const float off = (c - l.p).magnitude();
        e.pivot = l.p;
        e.exactRot = l.r;
        e.reach = off + radius;
        e.core = thin - off;
        e.yLo = e.mn.y;
        e.yHi = e.mx.y;
        e.turnable = std::isfinite(e.reach) && std::isfinite(e.core) && e.core > 0.0f;
    }
}

// ---------------------------------------------------------------- candidates

bool PhysicsWorld::FatHolds(const Entry& e, float skin) const {
    const Bounds need = Expanded(e.bounds, skin);
    const Vector3 mn = need.min(), mx = need.max();
    return mn.x >= e.fatMn.x && mn.y >= e.fatMn.y && mn.z >= e.fatMn.z && mx.x <= e.fatMx.x && mx.y <= e.fatMx.y &&
           mx.z <= e.fatMx.z;
}

void PhysicsWorld::Refit(int index, const Vector3& motion, bool keep) {
    Entry& e = entries_[index];
    const float skin = FitSkin();
    // Margins: none for colliders without a body or controller (they rarely move); for the others up to
    // kFatMargin, less across thin sides, so a bundle lying on the floor keeps clear of the floor.
    Vector3 margin{};
    if (e.actor)
        for (int a = 0; a < 3; ++a) margin[a] = std::min(kFatMargin, 0.5f * e.bounds.extents[a]);
    const Vector3 oldMn = e.fatMn, oldMx = e.fatMx;
    Bounds fat;
    // Far from the origin the rounding of the corners may eat a small margin: grow it until the bounds
    // with their skin fit (the candidate lists rely on that). NaN bounds never fit, nor touch anything.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const float extra = attempt == 0 ? 0.0f : kFatMargin * static_cast<float>(1 << (2 * attempt - 2));
        Vector3 lo, hi;
        for (int a = 0; a < 3; ++a) {
            const float grow = e.bounds.extents[a] + (skin + margin[a] + extra);
            lo[a] = e.bounds.center[a] - grow;
            hi[a] = e.bounds.center[a] + grow;
            const float d = motion[a] * kFatStretch;
            if (!std::isfinite(d)) continue;
            if (d > 0.0f) hi[a] += d;
            else lo[a] += d;
        }
        if (keep) {
            // Turning in place: the box grows to cover the whole turn instead of following it.
            lo = Vector3::Min(lo, oldMn);
            hi = Vector3::Max(hi, oldMx);
        }
        fat.SetMinMax(lo, hi);
        e.fatMn = fat.min();
        e.fatMx = fat.max();
        if (FatHolds(e, skin)) break;
    }
    fatGrid_.Move(e.fatProxy, fat);
    // The pairs on edges that stay keep their answer; a pair whose edge goes has ended (the fat boxes
    // part, so the bounds do), which the next pairing reports unless a new edge brings it back.
    keptScratch_.clear();
    for (const Edge& edge : edges_[index])
        if (edge.kind != PairKind::None) {
            keptScratch_.push_back(edge);
            keptKind_[edge.other] = 1 + static_cast<std::uint8_t>(edge.kind);
        }
    ClearEdges(index);
    refitScratch_.clear();
    fatGrid_.Query(fat, refitScratch_);
    for (int proxy : refitScratch_) {
        const int j = fatEntry_[proxy];
        if (j == index || j < 0) continue;
        AddEdge(index, j);
        if (keptKind_[j]) {
            SetPairKind(index, static_cast<int>(edges_[index].size()) - 1,
                        static_cast<PairKind>(keptKind_[j] - 1));
            keptKind_[j] = 0;
        }
    }
    for (const Edge& edge : keptScratch_) {
        if (!keptKind_[edge.other]) continue;
        keptKind_[edge.other] = 0;
        --pairCount_;
        NotePair(index, edge.other, edge.kind);
    }
}

void PhysicsWorld::AddEdge(int a, int b) {
    edges_[a].push_back(Edge{b, static_cast<int>(edges_[b].size())});
    edges_[b].push_back(Edge{a, static_cast<int>(edges_[a].size()) - 1});
}

void PhysicsWorld::DropEdge(int a, int k) {
    std::vector<Edge>& list = edges_[a];
    const int last = static_cast<int>(list.size()) - 1;
    if (k != last) {
        list[k] = list[last];
        edges_[list[k].other][list[k].back].back = k;
    }
    list.pop_back();
}

void PhysicsWorld::NotePair(int a, int b, PairKind before) {
    changes_.push_back(PairChange{std::min(a, b), std::max(a, b), before});
}

void PhysicsWorld::SetPairKind(int index, int k, PairKind kind) {
    Edge& edge = edges_[index][k];
    edge.kind = kind;
    edges_[edge.other][edge.back].kind = kind;
}

PhysicsWorld::PairKind PhysicsWorld::KindOf(int a, int b) const {
    const bool fromA = edges_[a].size() <= edges_[b].size();
    for (const Edge& edge : edges_[fromA ? a : b])
        if (edge.other == (fromA ? b : a)) return edge.kind;
    return PairKind::None;
}

void PhysicsWorld::ClearEdges(int index) {
    std::vector<Edge>& list = edges_[index];
    while (!list.empty()) {
        const Edge e = list.back();
        DropEdge(e.other, e.back);
        list.pop_back();
    }
}

void PhysicsWorld::SyncTransforms() { Sync(false); }

void PhysicsWorld::Sync(bool solidsOnly) {
    // Every collider's transform and settings are read each step, and those objects lie all over the
    // heap: ask for them a few entries ahead so the reads do not wait on memory one by one.
    constexpr int kAhead = 6;
    const int n = static_cast<int>(entries_.size());
    for (int i = 0; i < n; ++i) {
        if (solidsOnly && !solidFlags_[i]) continue;
        if (i + 2 * kAhead < n) {
            const char* far = reinterpret_cast<const char*>(&entries_[i + 2 * kAhead]);
            __builtin_prefetch(far);
            __builtin_prefetch(far + 64);
        }
        if (i + kAhead < n && (!solidsOnly || solidFlags_[i + kAhead])) {
            const Entry& f = entries_[i + kAhead];
            if (f.collider) {
                // The change test reads the collider's table pointer and its settings past the
                // component's own fields, and the transform's local pose and parent.
                const char* c = reinterpret_cast<const char*>(f.collider);
                const char* t = reinterpret_cast<const char*>(f.transform);
                __builtin_prefetch(c);
                __builtin_prefetch(c + sizeof(Component));
                __builtin_prefetch(c + sizeof(Component) + 40);
                __builtin_prefetch(t + sizeof(Component));
                __builtin_prefetch(t + sizeof(Component) + 44);
                if (f.body >= 0 && bodies_[f.body].rb)
                    __builtin_prefetch(reinterpret_cast<const char*>(bodies_[f.body].rb) + sizeof(Component) + 36);
            }
        }
        Entry& e = entries_[i];
        if (!e.collider) continue;
        const int change = ChangeOf(e);
        if (change == 0 || (change == 1 && TryTurn(i))) continue;
        Refresh(i);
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
    // At rest means slow and not shoved along either (pushed up by a body rising underneath).
    if (supported && v.magnitude() < kSleepSpeed && total.magnitude() < kSleepSpeed * dt) {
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
        // Only what can stop a controller: triggers changed since the step are not obstacles, and the
        // next step brings them up to date before any pair is looked at.
        lastControllerSync_ = frame;
        Sync(true);
    } else if (Changed(entries_[index])) {
        Refresh(index);
    }
    Transform* tf = cc.transform();
    Shape shape = entries_[index].shape;
    float maxStep = std::max(shape.capsule.radius * 0.5f, 1e-3f);
    float dist = motion.magnitude();
    if (!std::isfinite(dist)) return kCollisionNone;  // a NaN or endless motion moves nothing
    // Clamped as a float: a huge motion's step count does not fit an int.
    int steps = static_cast<int>(Mathf::Clamp(std::ceil(dist / maxStep), 1.0f, float(kMaxControllerSubsteps)));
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
            const Bounds area = Expanded(ShapeBounds(shape), contactSkin);
            const Vector3 amn = area.min(), amx = area.max();
            grid_.Query(area, candidates_);
            for (int proxy : candidates_) {
                int oi = proxyEntry_[proxy];
                if (entries_[oi].stale) {
                    // Its grid box holds every turn: settle the shape, then test as a tight grid would.
                    if (Changed(entries_[oi])) Refresh(oi);
                    else MakeExact(oi);
                    if (!Touches(entries_[oi], amn, amx)) continue;
                }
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
    if (a.object == b.object) return PairKind::None;
    if (a.body >= 0 && a.body == b.body) return PairKind::None;
    if (!a.actor && !b.actor) return PairKind::None;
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
            const int j = edges_[i][k].other;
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
    const int bodyCount = static_cast<int>(bodies_.size());
    for (int s = 0; s < bodyCount; ++s) {
        if (s + 8 < bodyCount)  // bodies lie all over the heap: ask for the one eight ahead early
            if (const Rigidbody* ahead = bodies_[s + 8].rb) __builtin_prefetch(ahead);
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
    const Bounds area = ShapeBounds(sphere);
    const Vector3 amn = area.min(), amx = area.max();
    grid_.Query(area, candidates_);
    std::sort(candidates_.begin(), candidates_.end(), [&](int x, int y) { return proxyEntry_[x] < proxyEntry_[y]; });
    for (int proxy : candidates_) {
        const Entry& e = entries_[proxyEntry_[proxy]];
        if (e.stale) {
            MakeExact(proxyEntry_[proxy]);
            if (!Touches(e, amn, amx)) continue;
        }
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
    for (int index = 0; index < static_cast<int>(entries_.size()); ++index) {
        const Entry& e = entries_[index];
        if (!e.collider || (e.trigger && !includeTriggers)) continue;
        if (!((static_cast<unsigned>(layerMask) >> e.object->layer()) & 1u)) continue;
        if (!RayHitsBounds(ray.origin, dir, e.bounds, best.distance)) continue;
        if (e.stale) {
            MakeExact(index);
            if (!RayHitsBounds(ray.origin, dir, e.bounds, best.distance)) continue;
        }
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
