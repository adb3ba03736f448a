// SphereCollider: a sphere of `radius` around `center`; the radius scales with the largest axis.
#pragma once
#include "platform/physics/collider.h"

namespace engine {

class SphereCollider final : public Collider {
    ENGINE_COMPONENT(SphereCollider)

    float radius() const { return radius_; }
    void setRadius(float r) { radius_ = r; }

    Shape WorldShapeFor(const Vector3& position, const Quaternion& rotation, const Vector3& scale) const override;
    void GeometryKey(float key[8]) const override;
    void Reflect(Reflector& r) override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
