// How deep one shape sits in another, and which way to push it out: the narrow phase of resolution.
//
// Every function answers for the first shape moving out of the second: moving the first by
// normal * depth leaves the two just touching. A miss has hit == false; touching is a hit of depth 0.
// Sphere and capsule against a box are exact (closest features); when a capsule's core segment has
// entered a box the push is the shortest one along the box's face normals. Box against box is the
// separating-axis test's axis of least overlap, preferring face axes over edge axes so that a box
// resting on a floor is pushed straight up. Concentric spheres push along +y.
#pragma once
#include "platform/physics/shape.h"

namespace engine {

struct Penetration {
    bool hit = false;
    Vector3 normal;      // unit, from the second shape towards the first
    float depth = 0.0f;  // >= 0
    Vector3 point;       // a world point in the contact region
};

Penetration Penetrate(const SphereShape& a, const BoxShape& b);
Penetration Penetrate(const CapsuleShape& a, const BoxShape& b);
Penetration Penetrate(const BoxShape& a, const BoxShape& b);
Penetration Penetrate(const SphereShape& a, const SphereShape& b);
Penetration Penetrate(const CapsuleShape& a, const SphereShape& b);
Penetration Penetrate(const CapsuleShape& a, const CapsuleShape& b);
Penetration Penetrate(const Shape& a, const Shape& b);

}  // namespace engine
