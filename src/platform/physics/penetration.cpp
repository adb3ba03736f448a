/*
 * Measures the overlap of two shapes by reducing each pairing to one of two problems. Pairs of
 * round shapes become two spheres, centred on the closest points of their cores, and end in
 * SpherePair; everything else is solved against a box, either in that box's own frame or by a
 * separating-axis search. The overload taking two Shape values picks the routine by kind and,
 * where only the opposite argument order exists, swaps the shapes and turns the normal round. No
 * state is kept between calls, and sizes are made positive before use.
 */
#include "platform/physics/penetration.h"

#include "platform/physics/overlap.h"

namespace engine {

namespace {

// Compared with squared distances, so it stands for a gap of 1e-6; below that, dividing by the
// distance would give a meaningless direction or divide by zero.
constexpr float kTouchingSq = 1e-12f;

Vector3 AbsV(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

Penetration Flipped(Penetration p) {
    p.normal = -p.normal;
    return p;
}

// Two spheres given by centre and radius: the shared core of the round shapes.
Penetration SpherePair(const Vector3& ca, float ra, const Vector3& cb, float rb, const Vector3& fallbackNormal) {
    Penetration out;
    Vector3 diff = ca - cb;
    float r = ra + rb;
    float d2 = diff.sqrMagnitude();
    // Strictly greater, so exact touching goes on to be a hit of depth 0.
    if (d2 > r * r) return out;
    float dist = std::sqrt(d2);
    out.hit = true;
    out.normal = d2 > kTouchingSq ? diff / dist : fallbackNormal;
    out.depth = r - dist;
    // Halfway through the overlap: with both radii 1 and centres 1.5 apart, depth is 0.5 and the
    // point lies 0.75 from cb, between the surfaces at 0.5 and 1.
    out.point = cb + out.normal * (rb - out.depth * 0.5f);
    return out;
}

// Any direction at right angles to `axis` (unit result).
Vector3 Perpendicular(const Vector3& axis) {
    Vector3 p = Vector3::Cross(axis, Vector3::up());
    // The cross product with up vanishes for a vertical axis, which would leave nothing to
    // normalise.
    if (p.sqrMagnitude() < 1e-8f) p = Vector3::Cross(axis, Vector3::right());
    return p.normalized();
}

}  // namespace

Penetration Penetrate(const SphereShape& a, const BoxShape& b) {
    CapsuleShape c;
    // A sphere is a capsule whose segment has no length, so the box case needs solving only once.
    c.p0 = c.p1 = a.center;
    c.radius = a.radius;
    return Penetrate(c, b);
}

Penetration Penetrate(const CapsuleShape& a, const BoxShape& b) {
    Penetration out;
    float r = std::fabs(a.radius);
    Vector3 h = AbsV(b.halfExtents);
    // ClosestSegmentBox expects the box centred and axis-aligned. The result is compared with the
    // unscaled radius, so ToLocal has to preserve lengths.
    Vector3 l0 = b.ToLocal(a.p0), l1 = b.ToLocal(a.p1);
    SegmentBoxPair sb = ClosestSegmentBox(l0, l1, h);
    if (sb.distanceSq > r * r) return out;
    out.hit = true;
    out.point = b.ToWorld(sb.onBox);
    if (sb.distanceSq > kTouchingSq) {
        float dist = std::sqrt(sb.distanceSq);
        out.normal = b.DirToWorld((sb.onSegment - sb.onBox) / dist).normalized();
        out.depth = r - dist;
        return out;
    }
    // The core is in the box: push the whole segment out through the nearest face.
    float best = INFINITY;
    Vector3 bestLocal{0, 1, 0};
    for (int i = 0; i < 3; ++i) {
        float lo = std::min(l0[i], l1[i]), hi = std::max(l0[i], l1[i]);
        // Travel needed along +i until the segment's lowest end clears the face by the radius.
        // With h 1, r 0.5 and a segment spanning -0.2 to 0.6, up is 1.7 and down is 2.1, so +i
        // wins.
        float up = h[i] + r - lo;
        float down = h[i] + r + hi;
        if (up < best) {
            best = up;
            bestLocal = Vector3{};
            bestLocal[i] = 1.0f;
        }
        if (down < best) {
            best = down;
            bestLocal = Vector3{};
            bestLocal[i] = -1.0f;
        }
    }
    out.normal = b.DirToWorld(bestLocal).normalized();
    out.depth = best;
    return out;
}

Penetration Penetrate(const BoxShape& a, const BoxShape& b) {
    Penetration out;
    Vector3 ha = AbsV(a.halfExtents), hb = AbsV(b.halfExtents);
    Vector3 A[3] = {a.Axis(0), a.Axis(1), a.Axis(2)};
    Vector3 B[3] = {b.Axis(0), b.Axis(1), b.Axis(2)};
    // Points from b to a, which lets the sign of its projection orient each axis.
    Vector3 t = a.center - b.center;
    float bestFace = INFINITY, bestEdge = INFINITY;
    Vector3 faceAxis{0, 1, 0}, edgeAxis{0, 1, 0};
    // Returns false on a separating axis.
    auto test = [&](const Vector3& axis, float& best, Vector3& bestAxis) {
        // Half the length of the box's shadow on the axis: every half extent counts by how far its
        // direction lines up with it.
        float ra = ha.x * std::fabs(Vector3::Dot(A[0], axis)) + ha.y * std::fabs(Vector3::Dot(A[1], axis)) +
                   ha.z * std::fabs(Vector3::Dot(A[2], axis));
        float rb = hb.x * std::fabs(Vector3::Dot(B[0], axis)) + hb.y * std::fabs(Vector3::Dot(B[1], axis)) +
                   hb.z * std::fabs(Vector3::Dot(B[2], axis));
        float dist = Vector3::Dot(t, axis);
        float overlap = ra + rb - std::fabs(dist);
        if (overlap < 0.0f) return false;
        if (overlap < best) {
            best = overlap;
            // Keeps the normal pointing towards a, as the caller will move a along it.
            bestAxis = dist >= 0.0f ? axis : -axis;
        }
        return true;
    };
    // Faces of the second box first, so that on a tie a ground contact takes the ground's own normal.
    for (int i = 0; i < 3; ++i)
        if (!test(B[i], bestFace, faceAxis)) return out;
    for (int i = 0; i < 3; ++i)
        if (!test(A[i], bestFace, faceAxis)) return out;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            Vector3 c = Vector3::Cross(A[i], B[j]);
            if (c.sqrMagnitude() < 1e-10f) continue;  // parallel edges: covered by the face axes
            // Unit length is essential here, since overlaps scale with the axis and could not
            // otherwise be compared or used as a depth.
            if (!test(c.normalized(), bestEdge, edgeAxis)) return out;
        }
    // An edge axis must be clearly better to win: it keeps resting contacts steady.
    bool useEdge = bestEdge < bestFace * 0.95f - 1e-4f;
    // For a face overlap of 0.2 an edge must come in under 0.1899, so 0.195 still loses. If all
    // edge pairs were skipped, bestEdge is still infinite and the face wins.
    float best = useEdge ? bestEdge : bestFace;
    Vector3 bestAxis = useEdge ? edgeAxis : faceAxis;
    out.hit = true;
    out.normal = bestAxis;
    out.depth = best;
    // The contact point is an estimate: the middle of the region shared by both world bounds.
    Bounds ba = ShapeBounds(a), bb = ShapeBounds(b);
    Bounds both;
    both.SetMinMax(Vector3::Max(ba.min(), bb.min()), Vector3::Min(ba.max(), bb.max()));
    out.point = both.center;
    return out;
}

Penetration Penetrate(const SphereShape& a, const SphereShape& b) {
    return SpherePair(a.center, std::fabs(a.radius), b.center, std::fabs(b.radius), Vector3::up());
}

Penetration Penetrate(const CapsuleShape& a, const SphereShape& b) {
    Vector3 q = ClosestPointOnSegment(b.center, a.p0, a.p1);
    Vector3 axis = (a.p1 - a.p0).normalized();
    // With the sphere's centre on the core, leaving sideways is the natural way out; a zero-length
    // segment has no side, so it uses up.
    Vector3 fallback = axis.sqrMagnitude() > 0.0f ? Perpendicular(axis) : Vector3::up();
    return SpherePair(q, std::fabs(a.radius), b.center, std::fabs(b.radius), fallback);
}

Penetration Penetrate(const CapsuleShape& a, const CapsuleShape& b) {
    SegmentPair sp = ClosestSegmentSegment(a.p0, a.p1, b.p0, b.p1);
    Vector3 axis = (a.p1 - a.p0).normalized();
    Vector3 fallback = axis.sqrMagnitude() > 0.0f ? Perpendicular(axis) : Vector3::up();
    return SpherePair(sp.onFirst, std::fabs(a.radius), sp.onSecond, std::fabs(b.radius), fallback);
}

Penetration Penetrate(const Shape& a, const Shape& b) {
    switch (a.kind) {
        case ShapeKind::Box:
            switch (b.kind) {
                case ShapeKind::Box: return Penetrate(a.box, b.box);
                // Computed with the sphere as the first shape, so its normal points away from a
                // until flipped; depth and point hold for either order.
                case ShapeKind::Sphere: return Flipped(Penetrate(b.sphere, a.box));
                case ShapeKind::Capsule: return Flipped(Penetrate(b.capsule, a.box));
            }
            break;
        case ShapeKind::Sphere:
            switch (b.kind) {
                case ShapeKind::Box: return Penetrate(a.sphere, b.box);
                case ShapeKind::Sphere: return Penetrate(a.sphere, b.sphere);
                case ShapeKind::Capsule: return Flipped(Penetrate(b.capsule, a.sphere));
            }
            break;
        case ShapeKind::Capsule:
            switch (b.kind) {
                case ShapeKind::Box: return Penetrate(a.capsule, b.box);
                case ShapeKind::Sphere: return Penetrate(a.capsule, b.sphere);
                case ShapeKind::Capsule: return Penetrate(a.capsule, b.capsule);
            }
            break;
    }
    // Reached only when a kind is none of the three handled; it reads as a miss.
    return {};
}

}  // namespace engine
