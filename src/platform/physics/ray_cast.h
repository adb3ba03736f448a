// Ray casts against single shapes (picking with the camera, line-of-sight checks).
//
// The ray's direction need not be unit length; a zero direction hits nothing. Distances are along the
// normalised direction. A ray that starts inside (or on) a shape does not hit that shape: picking from
// inside a room volume should find what is in the room, not the room.
#pragma once
#include "platform/physics/shape.h"

namespace engine {

class Collider;

struct Ray {
    Vector3 origin;
    Vector3 direction{0, 0, 1};
};

struct RaycastHit {
    Vector3 point;
    Vector3 normal;        // unit, outward from the shape at the point
    float distance = 0.0f;
    Collider* collider = nullptr;  // set by world queries (Physics::Raycast); valid for that call only
};

// True on a hit within [0, maxDistance]; `hit` (optional) receives the nearest one.
bool Raycast(const Ray& ray, const BoxShape& box, float maxDistance, RaycastHit* hit);
bool Raycast(const Ray& ray, const SphereShape& sphere, float maxDistance, RaycastHit* hit);
bool Raycast(const Ray& ray, const CapsuleShape& capsule, float maxDistance, RaycastHit* hit);
bool Raycast(const Ray& ray, const Shape& shape, float maxDistance, RaycastHit* hit);

}  // namespace engine
