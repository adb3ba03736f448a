/*
 * Ties a shape component to the current World's physics while it is enabled, and derives its world
 * shape from the transform on request. The physics_ pointer records the registration, so OnDisable
 * and the destructor do nothing for a collider that is not registered.
 */
#include "platform/physics/collider.h"

#include "platform/game_object.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/reflect.h"
#include "platform/world.h"

namespace engine {

Collider::~Collider() {
    // Teardown of a whole World skips OnDisable; the PhysicsWorld outlives the objects then.
    if (physics_) physics_->Remove(this);
}

Shape Collider::worldShape() const {
    const Transform* t = transform();
    return WorldShapeFor(t->position(), t->rotation(), t->lossyScale());
}

Bounds Collider::bounds() const { return ShapeBounds(worldShape()); }

Rigidbody* Collider::attachedRigidbody() const { return PhysicsWorld::FindBody(gameObject()); }

int Collider::layer() const { return gameObject()->layer(); }

void Collider::Reflect(Reflector& r) {
    r.Field("isTrigger", isTrigger_);
    r.Field("center", center_);
}

void Collider::OnEnable() {
    // With no current World the collider simply stays unregistered.
    if (World* w = World::Current()) w->GetSystem<PhysicsWorld>().Add(this);
}

void Collider::OnDisable() {
    if (physics_) physics_->Remove(this);
}

}  // namespace engine
