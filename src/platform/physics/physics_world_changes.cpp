// PhysicsWorld, change detection: which colliders moved or changed since the last step, and their
// world shape (see physics_world.h, "Turning in place").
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

int PhysicsWorld::ChangeOf(const Entry& e, float key[8]) const {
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

void PhysicsWorld::Refresh(int index, const float* key) {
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
    if (key) std::memcpy(e.key, key, sizeof e.key);
    else e.collider->GeometryKey(e.key);

    const Vector3 before = e.bounds.center;
    SetShape(e);
    if (const bool trigger = e.collider->isTrigger(); trigger != e.trigger) {
        e.trigger = trigger;
        SetSolid(index, !trigger);
    }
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
    // Only a root can turn in place; the reach its turn needs is worked out for roots only.
    const bool root = e.linkCount == 1 && !e.deep;
    if (root) {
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
            if (root) radius = h.magnitude();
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
            if (root) radius = (e.shape.capsule.p1 - e.shape.capsule.p0).magnitude() * 0.5f + thin;
            break;
    }
    // The ball the exact shape holds.
    e.ballAt = c;
    e.ball = thin;
    if (root) {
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

}  // namespace engine
