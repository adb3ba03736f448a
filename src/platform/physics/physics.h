// Physics: the static facade over the current World's PhysicsWorld (queries and settings).
#pragma once
#include <cmath>
#include <vector>

#include "platform/math.h"
#include "platform/physics/ray_cast.h"

namespace engine {

class Collider;

namespace Physics {

inline constexpr int AllLayers = -1;

Vector3 gravity();
void setGravity(const Vector3& g);

// Colliders (triggers included) enabled on active objects whose shapes meet the sphere; touching
// counts. In a stable order (by registration slot). Pointers are valid for the current call only.
std::vector<Collider*> OverlapSphere(const Vector3& position, float radius, int layerMask = AllLayers);

// The nearest collider hit along the ray within maxDistance (triggers included unless told not to).
// Walks every collider's bounds: meant for picking, not for thousands of rays a frame.
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = INFINITY, int layerMask = AllLayers,
             bool includeTriggers = true);

// Colliders on the two layers neither touch nor trigger each other; queries still see both.
void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
bool GetIgnoreLayerCollision(int layer1, int layer2);

// Brings every collider's cached shape up to date with its transform (queries do this themselves).
void SyncTransforms();

}  // namespace Physics
}  // namespace engine
