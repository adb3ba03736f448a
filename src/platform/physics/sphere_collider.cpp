/*
 * Turns the component's stored centre and radius into a world-space sphere, and packs the same
 * settings, with the trigger flag, into eight floats.
 */
#include "platform/physics/sphere_collider.h"

#include "platform/reflect.h"
#include "platform/type_registry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(SphereCollider);

Shape SphereCollider::WorldShapeFor(const Vector3& position, const Quaternion& rotation, const Vector3& scale) const {
    SphereShape s;
    s.center = position + rotation * Vector3::Scale(scale, center_);
    // The largest absolute axis wins, so a mirrored scale still counts: scale (1, -3, 2) with
    // radius 0.5 gives k = 3 and radius 1.5.
    float k = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    s.radius = std::fabs(radius_) * k;
    return Shape::Of(s);
}

void SphereCollider::GeometryKey(float key[8]) const {
    key[0] = isTrigger_ ? 1.0f : 0.0f;
    key[1] = center_.x;
    key[2] = center_.y;
    key[3] = center_.z;
    key[4] = radius_;
    key[5] = key[6] = key[7] = 0.0f;
}

void SphereCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r.Field("radius", radius_);
}

}  // namespace engine
