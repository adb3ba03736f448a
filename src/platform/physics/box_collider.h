// BoxCollider: a box of `size` around `center`, in the object's own frame.
#pragma once
#include "platform/physics/collider.h"

namespace engine {

class BoxCollider final : public Collider {
    ENGINE_COMPONENT(BoxCollider)

    Vector3 size() const { return size_; }
    void setSize(const Vector3& s) { size_ = s; }

    Shape WorldShapeFor(const Vector3& position, const Quaternion& rotation, const Vector3& scale) const override;
    void GeometryKey(float key[8]) const override;
    void Reflect(Reflector& r) override;

private:
    Vector3 size_{1, 1, 1};
};

}  // namespace engine
