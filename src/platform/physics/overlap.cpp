/*
 * Answers whether two world shapes overlap, mostly by comparing a squared distance with a squared
 * reach. Spheres and capsules count as a point or a core segment with a radius, so their tests
 * first find the closest points and then add the radii. When one side is a box, the other is
 * carried into the box's own frame, where clamping to the half extents gives the closest point.
 * Two boxes have no core to measure from and go through a separating-axis test. The overload on
 * Shape picks the test for the two kinds, and no state is kept between calls.
 */
#include "platform/physics/overlap.h"

#include <array>

namespace engine {

namespace {

// Half extents pass through here before use, because a negative one would turn the clamp range
// [-h, h] inside out.
Vector3 AbsV(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

Vector3 ClampToBox(const Vector3& p, const Vector3& h) {
    return {Mathf::Clamp(p.x, -h.x, h.x), Mathf::Clamp(p.y, -h.y, h.y), Mathf::Clamp(p.z, -h.z, h.z)};
}

// Zero for a point inside or on the box, as clamping leaves it where it is. With h = (1, 1, 1),
// the point (3, 0, 0) clamps to (1, 0, 0) and gives 4.
float DistSqToBox(const Vector3& p, const Vector3& h) { return (p - ClampToBox(p, h)).sqrMagnitude(); }

// The axes of a box for the separating-axis test. The cheap way differs from Axis() only in the signs
// of zeros, which that test cannot tell apart (zeros reach it only through sums, products and absolute
// values); a rotation with a huge part, which could overflow, takes the literal way.
void AxesOf(const BoxShape& b, Vector3 out[3]) {
    constexpr float kModest = 1e6f;
    const Quaternion& q = b.rotation;
    if (std::fabs(q.x) <= kModest && std::fabs(q.y) <= kModest && std::fabs(q.z) <= kModest &&
        std::fabs(q.w) <= kModest) {
        b.Axes(out);
        return;
    }
    for (int i = 0; i < 3; ++i) out[i] = b.Axis(i);
}

}  // namespace

Vector3 ClosestPointOnSegment(const Vector3& p, const Vector3& a, const Vector3& b, float* tOut) {
    Vector3 ab = b - a;
    float len2 = ab.sqrMagnitude();
    // Projects p onto the line and clamps to the ends. A segment of zero length would divide by
    // zero, so it answers with a.
    float t = len2 > 0.0f ? Mathf::Clamp01(Vector3::Dot(p - a, ab) / len2) : 0.0f;
    if (tOut) *tOut = t;
    return a + ab * t;
}

SegmentPair ClosestSegmentSegment(const Vector3& p0, const Vector3& p1, const Vector3& q0, const Vector3& q1) {
    // Standard clamped solution of the 2x2 system for the two segment parameters.
    Vector3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    float a = d1.sqrMagnitude(), e = d2.sqrMagnitude(), f = Vector3::Dot(d2, r);
    float s = 0.0f, t = 0.0f;
    constexpr float kTiny = 1e-12f;
    // A segment shrunk to a point has no direction to divide by, so its parameter stays 0 and only
    // the other one is solved.
    if (a <= kTiny && e <= kTiny) {
        s = t = 0.0f;
    } else if (a <= kTiny) {
        t = Mathf::Clamp01(f / e);
    } else {
        float c = Vector3::Dot(d1, r);
        if (e <= kTiny) {
            s = Mathf::Clamp01(-c / a);
        } else {
            float b = Vector3::Dot(d1, d2);
            float denom = a * e - b * b;
            // The denominator is a * e times the squared sine of the angle between the segments,
            // so the limit is scaled by a * e to hold for any length. For parallel segments any s
            // serves as a start, and t is worked out from it.
            s = denom > kTiny * a * e ? Mathf::Clamp01((b * f - c * e) / denom) : 0.0f;
            t = (b * s + f) / e;
            // When the best t falls off the second segment, it is pinned to that end and s is
            // solved again for it. For (0,0,0)-(1,0,0) against (3,1,0)-(3,5,0), s clamps to 1 and
            // t = -4/16 becomes 0, so the squared distance is 4 + 1 = 5.
            if (t < 0.0f) {
                t = 0.0f;
                s = Mathf::Clamp01(-c / a);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = Mathf::Clamp01((b - c) / a);
            }
        }
    }
    SegmentPair out;
    out.onFirst = p0 + d1 * s;
    out.onSecond = q0 + d2 * t;
    out.distanceSq = (out.onFirst - out.onSecond).sqrMagnitude();
    return out;
}

SegmentBoxPair ClosestSegmentBox(const Vector3& a, const Vector3& b, const Vector3& halfExtents) {
    Vector3 h = AbsV(halfExtents);
    Vector3 d = b - a;
    // Breakpoints: where the segment crosses one of the six face planes.
    std::array<float, 8> ts{};
    int n = 0;
    ts[n++] = 0.0f;
    ts[n++] = 1.0f;
    for (int i = 0; i < 3; ++i) {
        // A segment parallel to these two planes never crosses them, and dividing by d[i] would
        // fail.
        if (d[i] == 0.0f) continue;
        for (float plane : {-h[i], h[i]}) {
            float t = (plane - a[i]) / d[i];
            if (t > 0.0f && t < 1.0f) ts[n++] = t;
        }
    }
    // Crossings are found axis by axis, not in order along the segment, yet the pieces below are
    // taken between neighbours.
    std::sort(ts.begin(), ts.begin() + n);

    SegmentBoxPair best;
    best.distanceSq = INFINITY;
    auto consider = [&](float t) {
        Vector3 p = a + d * t;
        float dsq = DistSqToBox(p, h);
        if (dsq < best.distanceSq) {
            best.t = t;
            best.onSegment = p;
            best.onBox = ClampToBox(p, h);
            best.distanceSq = dsq;
        }
    };
    for (int k = 0; k < n; ++k) consider(ts[k]);
    // Inside one piece each coordinate is either inside its slab or clamped to one face, so the
    // squared distance is a single quadratic there.
    for (int k = 0; k + 1 < n; ++k) {
        float t0 = ts[k], t1 = ts[k + 1];
        // Equal breakpoints, as when the segment passes through an edge of the box, leave a piece
        // with no length.
        if (t1 - t0 <= 0.0f) continue;
        // No face plane is crossed inside a piece, so its middle tells for the whole piece which
        // coordinates lie outside and on which side.
        Vector3 mid = a + d * ((t0 + t1) * 0.5f);
        float num = 0.0f, den = 0.0f;
        for (int i = 0; i < 3; ++i) {
            float c = 0.0f;
            if (mid[i] < -h[i]) c = -h[i];
            else if (mid[i] > h[i]) c = h[i];
            else continue;
            // Sums the terms of the derivative of (a + d * t - c)^2 over the outside axes, which
            // is zero at t = -num / den. In the xy plane with h = 1, the segment (0,3)-(3,0) has
            // breakpoints 1/3 and 2/3; between them num = -3 - 6 = -9 and den = 18, so t = 0.5 at
            // (1.5, 1.5) with squared distance 0.5.
            num += d[i] * (a[i] - c);
            den += d[i] * d[i];
        }
        if (den <= 0.0f) {
            consider((t0 + t1) * 0.5f);  // constant here; the middle is the least rounded point
            continue;
        }
        // The quadratic holds only within this piece, so a minimum outside it is moved to the
        // nearer end.
        float t = Mathf::Clamp(-num / den, t0, t1);
        consider(t);
    }
    return best;
}

Vector3 ClosestPointOnBox(const BoxShape& box, const Vector3& p) {
    return box.ToWorld(ClampToBox(box.ToLocal(p), AbsV(box.halfExtents)));
}

bool Overlaps(const BoxShape& a, const BoxShape& b) {
    Vector3 ha = AbsV(a.halfExtents), hb = AbsV(b.halfExtents);
    if (a.IsAxisAligned() && b.IsAxisAligned()) {
        Vector3 t = AbsV(a.center - b.center);
        return t.x <= ha.x + hb.x && t.y <= ha.y + hb.y && t.z <= ha.z + hb.z;
    }
    // Separating axes in a's frame: R[i][j] = a_i . b_j. Each of a's axes is tested as soon as its
    // row is known: many misses part on one of them, and the answer does not depend on the order.
    Vector3 A[3], B[3];
    AxesOf(a, A);
    AxesOf(b, B);
    float R[3][3], AbsR[3][3], t[3];
    constexpr float kParallel = 1e-6f;
    const Vector3 tw = b.center - a.center;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            R[i][j] = Vector3::Dot(A[i], B[j]);
            // The cross product of two nearly parallel edges is almost zero, and both sides of the
            // comparison would be rounding noise. This small addition keeps such an axis from
            // parting boxes that touch.
            AbsR[i][j] = std::fabs(R[i][j]) + kParallel;
        }
        t[i] = Vector3::Dot(tw, A[i]);
        // The reach of b along this axis of a. A box with half extents of 1 turned by 45 degrees
        // about z reaches 0.707 + 0.707 = 1.414 along x, so with ha.x = 1 the two part beyond
        // 2.414.
        float rb = hb[0] * AbsR[i][0] + hb[1] * AbsR[i][1] + hb[2] * AbsR[i][2];
        if (std::fabs(t[i]) > ha[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ha[0] * AbsR[0][j] + ha[1] * AbsR[1][j] + ha[2] * AbsR[2][j];
        // The offset is already expressed in a's frame, and a column of R turns it onto b's axis.
        // This needs the complete matrix, so it comes after the loop above.
        if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + hb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // The axis is a_i x b_j. It is perpendicular to a_i and b_j, so only the other two
            // extents of each box count. It isn't normalised, which is harmless because the
            // distance and both reaches scale alike.
            float ra = ha[i1] * AbsR[i2][j] + ha[i2] * AbsR[i1][j];
            float rb = hb[j1] * AbsR[i][j2] + hb[j2] * AbsR[i][j1];
            float dist = std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]);
            if (dist > ra + rb) return false;
        }
    }
    return true;
}

bool Overlaps(const SphereShape& a, const BoxShape& b) {
    float r = std::fabs(a.radius);
    return DistSqToBox(b.ToLocal(a.center), AbsV(b.halfExtents)) <= r * r;
}

bool Overlaps(const CapsuleShape& a, const BoxShape& b) {
    float r = std::fabs(a.radius);
    // The half extents go in as they are, since ClosestSegmentBox takes their absolute values
    // itself.
    SegmentBoxPair p = ClosestSegmentBox(b.ToLocal(a.p0), b.ToLocal(a.p1), b.halfExtents);
    return p.distanceSq <= r * r;
}

bool Overlaps(const SphereShape& a, const SphereShape& b) {
    float r = std::fabs(a.radius) + std::fabs(b.radius);
    return (a.center - b.center).sqrMagnitude() <= r * r;
}

bool Overlaps(const CapsuleShape& a, const SphereShape& b) {
    float r = std::fabs(a.radius) + std::fabs(b.radius);
    Vector3 q = ClosestPointOnSegment(b.center, a.p0, a.p1);
    return (q - b.center).sqrMagnitude() <= r * r;
}

bool Overlaps(const CapsuleShape& a, const CapsuleShape& b) {
    float r = std::fabs(a.radius) + std::fabs(b.radius);
    return ClosestSegmentSegment(a.p0, a.p1, b.p0, b.p1).distanceSq <= r * r;
}

// Overlap is symmetric, so a pair that has a test in one order only is passed with its arguments
// swapped. A kind outside the three listed overlaps nothing.
bool Overlaps(const Shape& a, const Shape& b) {
    switch (a.kind) {
        case ShapeKind::Box:
            switch (b.kind) {
                case ShapeKind::Box: return Overlaps(a.box, b.box);
                case ShapeKind::Sphere: return Overlaps(b.sphere, a.box);
                case ShapeKind::Capsule: return Overlaps(b.capsule, a.box);
            }
            break;
        case ShapeKind::Sphere:
            switch (b.kind) {
                case ShapeKind::Box: return Overlaps(a.sphere, b.box);
                case ShapeKind::Sphere: return Overlaps(a.sphere, b.sphere);
                case ShapeKind::Capsule: return Overlaps(b.capsule, a.sphere);
            }
            break;
        case ShapeKind::Capsule:
            switch (b.kind) {
                case ShapeKind::Box: return Overlaps(a.capsule, b.box);
                case ShapeKind::Sphere: return Overlaps(a.capsule, b.sphere);
                case ShapeKind::Capsule: return Overlaps(a.capsule, b.capsule);
            }
            break;
    }
    return false;
}

}  // namespace engine
