// Boolean overlap tests between world shapes, and the closest-point helpers they rest on.
//
// Touching counts as overlap everywhere (a distance of exactly zero overlaps), matching Bounds.
// All tests are exact up to float rounding except box-box, which runs the separating-axis test on the
// 15 axes with a tiny tolerance on nearly parallel edges so that edge-on-edge contact is not lost.
#pragma once
#include "platform/physics/shape.h"

namespace engine {

// Closest point to p on the segment a-b; `t` (optional) receives its parameter in [0, 1].
Vector3 ClosestPointOnSegment(const Vector3& p, const Vector3& a, const Vector3& b, float* t = nullptr);

// Closest points between segments p0-p1 and q0-q1.
struct SegmentPair {
    Vector3 onFirst;
    Vector3 onSecond;
    float distanceSq = 0.0f;
};
SegmentPair ClosestSegmentSegment(const Vector3& p0, const Vector3& p1, const Vector3& q0, const Vector3& q1);

// Closest points between segment a-b and the axis-aligned box [-halfExtents, halfExtents] at the origin
// (call it in a box's own frame). Exact: the squared distance is a convex piecewise quadratic in the
// segment parameter, minimised piece by piece.
struct SegmentBoxPair {
    float t = 0.0f;           // parameter on the segment
    Vector3 onSegment;
    Vector3 onBox;            // on or inside the box
    float distanceSq = 0.0f;  // 0 when the segment touches or enters the box
};
SegmentBoxPair ClosestSegmentBox(const Vector3& a, const Vector3& b, const Vector3& halfExtents);

// Closest point of a box to a world point (the point itself when it is inside).
Vector3 ClosestPointOnBox(const BoxShape& box, const Vector3& p);

bool Overlaps(const BoxShape& a, const BoxShape& b);
bool Overlaps(const SphereShape& a, const BoxShape& b);
bool Overlaps(const CapsuleShape& a, const BoxShape& b);
bool Overlaps(const SphereShape& a, const SphereShape& b);
bool Overlaps(const CapsuleShape& a, const SphereShape& b);
bool Overlaps(const CapsuleShape& a, const CapsuleShape& b);
bool Overlaps(const Shape& a, const Shape& b);

}  // namespace engine
