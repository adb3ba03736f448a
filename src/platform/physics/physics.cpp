/*
 * Forwards each call to the PhysicsWorld of whichever World is current at that moment, looking it
 * up anew so that no pointer outlives a change of World. Without a current World, queries find
 * nothing and changes are dropped.
 */
#include "platform/physics/physics.h"

#include "platform/physics/physics_world.h"
#include "platform/world.h"

namespace engine::Physics {

namespace {
PhysicsWorld* Current() {
    World* w = World::Current();
    return w ? &w->GetSystem<PhysicsWorld>() : nullptr;
}
}  // namespace

Vector3 gravity() {
    PhysicsWorld* p = Current();
    // The fallback is a constant: a value passed to setGravity while no World is current is not
    // remembered.
    return p ? p->gravity : Vector3{0, -9.81f, 0};
}

void setGravity(const Vector3& g) {
    if (PhysicsWorld* p = Current()) p->gravity = g;
}

std::vector<Collider*> OverlapSphere(const Vector3& position, float radius, int layerMask) {
    std::vector<Collider*> out;
    if (PhysicsWorld* p = Current()) p->OverlapSphere(position, radius, layerMask, out);
    return out;
}

bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, bool includeTriggers) {
    PhysicsWorld* p = Current();
    // `hit` is written only on success, so callers must check the result before reading it.
    return p && p->Raycast(ray, maxDistance, layerMask, includeTriggers, &hit);
}

void IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (PhysicsWorld* p = Current()) p->IgnoreLayerCollision(layer1, layer2, ignore);
}

bool GetIgnoreLayerCollision(int layer1, int layer2) {
    PhysicsWorld* p = Current();
    return p && p->GetIgnoreLayerCollision(layer1, layer2);
}

void SyncTransforms() {
    if (PhysicsWorld* p = Current()) p->SyncTransforms();
}

}  // namespace engine::Physics
