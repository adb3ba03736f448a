/*
 * Turns the size and centre into a world box, and packs the same settings into a key that shows a
 * change without building the shape.
 */
#include "platform/physics/box_collider.h"

#include "platform/reflect.h"
#include "platform/type_registry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(BoxCollider);

Shape BoxCollider::WorldShapeFor(const Vector3& position, const Quaternion& rotation, const Vector3& scale) const {
    BoxShape b;
    b.center = position + rotation * Vector3::Scale(scale, center_);
    Vector3 h = Vector3::Scale(scale, size_) * 0.5f;
    // A mirrored scale must not give negative extents: size 2 under scale -3 comes to -3, stored
    // as 3.
    b.halfExtents = {std::fabs(h.x), std::fabs(h.y), std::fabs(h.z)};
    b.rotation = rotation;
    return Shape::Of(b);
}

void BoxCollider::GeometryKey(float key[8]) const {
    key[0] = isTrigger_ ? 1.0f : 0.0f;
    key[1] = center_.x;
    key[2] = center_.y;
    key[3] = center_.z;
    key[4] = size_.x;
    key[5] = size_.y;
    key[6] = size_.z;
    key[7] = 0.0f;
}

void BoxCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r.Field("size", size_);
}

}  // namespace engine
