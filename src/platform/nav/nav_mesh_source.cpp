/*
 * Resolves a navigation source to a world-space box, either from the object's BoxCollider or from
 * its own fields carried through the transform, and exposes those fields to reflection.
 */
#include "platform/nav/nav_mesh_source.h"

#include <cmath>

#include "platform/game_object.h"
#include "platform/physics/box_collider.h"
#include "platform/reflect.h"
#include "platform/transform.h"
#include "platform/type_registry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(NavMeshSource);

NavBox NavMeshSource::WorldBox() const {
    const Transform* t = transform();
    NavBox box;
    if (const BoxCollider* collider = gameObject()->GetComponent<BoxCollider>()) {
        const Shape shape = collider->worldShape();
        box.center = shape.box.center;
        box.size = shape.box.halfExtents * 2.0f;
        box.rotation = shape.box.rotation;
        return box;
    }
    const Vector3 scale = t->lossyScale();
    const Quaternion rotation = t->rotation();
    box.center = t->position() + rotation * Vector3::Scale(scale, center_);
    const Vector3 s = Vector3::Scale(scale, size_);
    // A mirroring scale makes a side negative: scale -2 and size 3 give -6, kept as 6 since a box
    // size is a length.
    box.size = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    box.rotation = rotation;
    return box;
}

void NavMeshSource::Reflect(Reflector& r) {
    r.Field("kind", kind_);
    r.Field("center", center_);
    r.Field("size", size_);
}

}  // namespace engine
