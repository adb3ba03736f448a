/*
 * Finds where a ray first enters a box, sphere or capsule, as a distance along its normalised
 * direction. Each shape overload rejects a zero direction and a start inside the shape, solves for
 * the nearest entry distance and its outward normal, then hands both to Finish, which applies the
 * distance limit and fills the result. The Shape overload only picks the solver for the kind.
 */
#include "platform/physics/ray_cast.h"

#include "platform/physics/overlap.h"

namespace engine {

namespace {

// Smallest positive root of |o + d t - c|^2 = r^2 for unit d, or a negative value when none.
float RaySphereT(const Vector3& o, const Vector3& d, const Vector3& c, float r) {
    Vector3 m = o - c;
    float b = Vector3::Dot(m, d);
    float cc = m.sqrMagnitude() - r * r;
    if (cc > 0.0f && b > 0.0f) return -1.0f;
    float disc = b * b - cc;
    if (disc < 0.0f) return -1.0f;
    // From outside, the smaller root is the entry: o = (0,0,-5), d = (0,0,1), c at the origin and
    // r = 1 give b = -5, cc = 24, disc = 1, t = 4. From inside it is negative, which reads as a
    // miss.
    return -b - std::sqrt(disc);
}

// A miss leaves *hit untouched; on a hit the collider field is left for the caller.
bool Finish(const Vector3& o, const Vector3& d, float t, const Vector3& normal, float maxDistance,
            RaycastHit* hit) {
    if (t < 0.0f || t > maxDistance) return false;
    if (hit) {
        hit->distance = t;
        hit->point = o + d * t;
        hit->normal = normal;
    }
    return true;
}

}  // namespace

bool Raycast(const Ray& ray, const BoxShape& box, float maxDistance, RaycastHit* hit) {
    Vector3 dir = ray.direction.normalized();
    if (dir.sqrMagnitude() == 0.0f) return false;
    // A unit rotation keeps lengths, so t found in the box's frame holds along the world ray too.
    Vector3 o = box.ToLocal(ray.origin);
    Vector3 d = box.DirToLocal(dir);
    Vector3 h{std::fabs(box.halfExtents.x), std::fabs(box.halfExtents.y), std::fabs(box.halfExtents.z)};
    float tEnter = -INFINITY, tExit = INFINITY;
    int enterAxis = -1;
    float enterSign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this slab never crosses its faces, and dividing by d[i] could give
        // 0/0, so the origin alone decides.
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < -h[i] || o[i] > h[i]) return false;
            continue;
        }
        float t0 = (-h[i] - o[i]) / d[i], t1 = (h[i] - o[i]) / d[i];
        float sign = -1.0f;  // entering through the -h face
        // Heading towards negative, the ray meets the +h face first, so the interval and the
        // normal's sign flip.
        if (t0 > t1) {
            std::swap(t0, t1);
            sign = 1.0f;
        }
        if (t0 > tEnter) {
            tEnter = t0;
            enterAxis = i;
            enterSign = sign;
        }
        tExit = std::min(tExit, t1);
        if (tEnter > tExit) return false;
    }
    if (enterAxis < 0 || tEnter <= 0.0f) return false;  // parallel inside, or starting inside
    Vector3 n{};
    n[enterAxis] = enterSign;
    return Finish(ray.origin, dir, tEnter, box.DirToWorld(n).normalized(), maxDistance, hit);
}

bool Raycast(const Ray& ray, const SphereShape& sphere, float maxDistance, RaycastHit* hit) {
    Vector3 dir = ray.direction.normalized();
    if (dir.sqrMagnitude() == 0.0f) return false;
    float r = std::fabs(sphere.radius);
    // Without this, a ray starting on the surface and heading inward would hit at t = 0.
    if ((ray.origin - sphere.center).sqrMagnitude() <= r * r) return false;
    float t = RaySphereT(ray.origin, dir, sphere.center, r);
    if (t < 0.0f) return false;
    Vector3 p = ray.origin + dir * t;
    return Finish(ray.origin, dir, t, (p - sphere.center).normalized(), maxDistance, hit);
}

bool Raycast(const Ray& ray, const CapsuleShape& capsule, float maxDistance, RaycastHit* hit) {
    Vector3 dir = ray.direction.normalized();
    if (dir.sqrMagnitude() == 0.0f) return false;
    float r = std::fabs(capsule.radius);
    Vector3 q = ClosestPointOnSegment(ray.origin, capsule.p0, capsule.p1);
    if ((ray.origin - q).sqrMagnitude() <= r * r) return false;

    float best = INFINITY;
    // End spheres.
    for (const Vector3& c : {capsule.p0, capsule.p1}) {
        float t = RaySphereT(ray.origin, dir, c, r);
        if (t >= 0.0f) best = std::min(best, t);
    }
    // Side: the infinite cylinder, kept where the axial coordinate lies on the segment.
    Vector3 axis = capsule.p1 - capsule.p0;
    float len = axis.magnitude();
    if (len > 1e-6f) {
        Vector3 u = axis / len;
        Vector3 m = ray.origin - capsule.p0;
        // Removing the axial parts leaves a ray against a circle. A segment from (0,0,0) to
        // (0,2,0) with r = 1, origin (-3,1,0) and dir (1,0,0) gives a = 1, b = -3, c = 8, so t = 2
        // and s = 1.
        Vector3 dp = dir - u * Vector3::Dot(dir, u);
        Vector3 mp = m - u * Vector3::Dot(m, u);
        float a = dp.sqrMagnitude(), b = Vector3::Dot(mp, dp), c = mp.sqrMagnitude() - r * r;
        float disc = b * b - a * c;
        // A near-zero a means a ray along the axis, which can enter only through an end sphere.
        if (a > 1e-12f && disc >= 0.0f) {
            float t = (-b - std::sqrt(disc)) / a;
            float s = Vector3::Dot(m + dir * t, u);
            if (t >= 0.0f && s >= 0.0f && s <= len) best = std::min(best, t);
        }
    }
    if (best == INFINITY) return false;
    Vector3 p = ray.origin + dir * best;
    // The nearest segment point gives the normal for caps and side alike.
    Vector3 onAxis = ClosestPointOnSegment(p, capsule.p0, capsule.p1);
    return Finish(ray.origin, dir, best, (p - onAxis).normalized(), maxDistance, hit);
}

bool Raycast(const Ray& ray, const Shape& shape, float maxDistance, RaycastHit* hit) {
    switch (shape.kind) {
        case ShapeKind::Box: return Raycast(ray, shape.box, maxDistance, hit);
        case ShapeKind::Sphere: return Raycast(ray, shape.sphere, maxDistance, hit);
        case ShapeKind::Capsule: return Raycast(ray, shape.capsule, maxDistance, hit);
    }
    return false;
}

}  // namespace engine
