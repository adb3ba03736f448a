// What the files of PhysicsWorld share: the tuning constants of the step
// and the small shape helpers. Internal to src/platform/physics.
#pragma once
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/math.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/shape.h"

namespace engine::physics_world_detail {

constexpr float kSleepSpeed = 0.05f;     // units per second
constexpr float kSleepTime = 0.3f;       // seconds of rest before sleeping
constexpr int kMaxBodySubsteps = 8;
constexpr int kMaxControllerSubsteps = 64;
constexpr int kPushIterations = 4;
constexpr float kMinDepth = 1e-6f;
// Fat boxes: grown this much past the bounds (plus the contact skin), and stretched this many times
// the motion that broke the last one, so a spinning bundle never re-files and a walker every few steps.
constexpr float kFatMargin = 0.1f;
constexpr float kFatStretch = 8.0f;
// Turning in place: the largest tilt of the turn's axis off the vertical (sine of half its angle, as
// the turn quaternion's horizontal part measures it) that still counts as a turn about the vertical.
constexpr float kTurnTilt = 1e-3f;

inline Shape Inflated(const Shape& s, float by) {
    Shape o = s;
    o.box.halfExtents += Vector3{by, by, by};
    o.sphere.radius += by;
    o.capsule.radius += by;
    return o;
}

inline Bounds Expanded(const Bounds& b, float by) {
    Bounds o = b;
    o.extents += Vector3{by, by, by};
    return o;
}

inline float MinExtent(const Bounds& b) { return std::min({b.extents.x, b.extents.y, b.extents.z}); }

inline void ApplyConstraints(Vector3& v, int constraints) {
    if (constraints & kFreezePositionX) v.x = 0;
    if (constraints & kFreezePositionY) v.y = 0;
    if (constraints & kFreezePositionZ) v.z = 0;
}

inline void AddPlane(std::vector<Vector3>& planes, const Vector3& n) {
    for (const Vector3& p : planes)
        if (Vector3::Dot(p, n) > 0.999f) return;
    planes.push_back(n);
}

// Ray against an axis-aligned box, for the broad phase of Raycast.
inline bool RayHitsBounds(const Vector3& o, const Vector3& d, const Bounds& b, float maxDistance) {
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

inline const char* EventName(int kind) {
    switch (kind) {
        case 0: return "OnTriggerEnter";
        case 1: return "OnTriggerExit";
        default: return "OnCollisionEnter";
    }
}

}  // namespace engine::physics_world_detail
