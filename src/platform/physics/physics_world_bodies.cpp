// PhysicsWorld, bodies: rigid bodies integrated and pushed out, character controllers moved.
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

}  // namespace engine
