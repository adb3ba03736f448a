// CapsuleCollider: a capsule of total `height` (caps included) and `radius` around `center`, its axis
// along the object's local x, y or z (`direction` 0, 1 or 2). The radius scales with the larger of the
// two cross axes, the height with the axis itself.
#pragma once
#include "platform/physics/collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
    ENGINE_COMPONENT(CapsuleCollider)

    float radius() const { return radius_; }
    void setRadius(float r) { radius_ = r; }
    float height() const { return height_; }
    void setHeight(float h) { height_ = h; }
    int direction() const { return direction_; }
    // 0 = x, 1 = y, 2 = z; anything else logs an error and keeps the old axis.
    void setDirection(int d);

    Shape WorldShapeFor(const Vector3& position, const Quaternion& rotation, const Vector3& scale) const override;
    void GeometryKey(float key[8]) const override;
    void Reflect(Reflector& r) override;

    // The capsule of a centre, axis, total height and radius under a rotation and a lossy scale.
    static CapsuleShape WorldCapsule(const Vector3& position, const Quaternion& rotation, const Vector3& scale,
                                     const Vector3& center, float height, float radius, int direction);

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
