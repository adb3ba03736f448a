/*
 * Builds a world capsule from the local settings and the object's scale, and refuses axis numbers
 * that could not index a vector.
 */
#include "platform/physics/capsule_collider.h"

#include "platform/log.h"
#include "platform/reflect.h"
#include "platform/type_registry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CapsuleCollider);

void CapsuleCollider::setDirection(int d) {
    if (d < 0 || d > 2) {
        LogError("CapsuleCollider.direction must be 0 (x), 1 (y) or 2 (z); got " + std::to_string(d));
        return;
    }
    direction_ = d;
}

CapsuleShape CapsuleCollider::WorldCapsule(const Vector3& position, const Quaternion& rotation, const Vector3& scale,
                                           const Vector3& center, float height, float radius, int direction) {
    // Callers of this static method may pass any number, so an unknown axis becomes y before it is
    // used as an index.
    if (direction < 0 || direction > 2) direction = 1;
    Vector3 s{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    Vector3 localAxis{};
    localAxis[direction] = 1.0f;
    float axial = s[direction];
    // Wrapping the index finds the two other axes. With scale (2, 3, 1) and direction 1, the
    // height grows by 3 and the radius by max(1, 2) = 2.
    float cross = std::max(s[(direction + 1) % 3], s[(direction + 2) % 3]);
    Vector3 c = position + rotation * Vector3::Scale(scale, center);
    return MakeCapsule(c, std::fabs(height) * axial, std::fabs(radius) * cross, rotation * localAxis);
}

Shape CapsuleCollider::WorldShapeFor(const Vector3& position, const Quaternion& rotation, const Vector3& scale) const {
    return Shape::Of(WorldCapsule(position, rotation, scale, center_, height_, radius_, direction_));
}

void CapsuleCollider::GeometryKey(float key[8]) const {
    key[0] = isTrigger_ ? 1.0f : 0.0f;
    key[1] = center_.x;
    key[2] = center_.y;
    key[3] = center_.z;
    key[4] = radius_;
    key[5] = height_;
    key[6] = (float)direction_;
    key[7] = 0.0f;
}

void CapsuleCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r.Field("radius", radius_);
    r.Field("height", height_);
    // Read into a local so that a bad axis goes through setDirection, which logs it and keeps the
    // old one.
    int d = direction_;
    r.Field("direction", d);
    if (r.IsReading() && d != direction_) setDirection(d);
}

}  // namespace engine
