// Collider: the base of every shape component (box, sphere, capsule, character controller).
//
// A collider takes part in physics while it is enabled on an active object: it registers with the
// world's PhysicsWorld in OnEnable and leaves it in OnDisable (or when destroyed). Leaving sends no
// exit events; coming back counts as new, so a collider re-enabled inside a trigger zone enters again.
//
// `bounds()` and `worldShape()` are computed from the transform as it is at the call, so they are
// exact even between physics steps. The shape follows the object's position and rotation and its
// lossy scale (non-uniform scale under a rotated parent is approximated, as usual).
#pragma once
#include "platform/component.h"
#include "platform/math.h"
#include "platform/physics/shape.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
public:
    // Lets Ref<Collider> fields name the base type in scene files.
    static constexpr const char* StaticTypeName() { return "Collider"; }
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool v) { isTrigger_ = v; }
    Vector3 center() const { return center_; }
    void setCenter(const Vector3& c) { center_ = c; }

    // World axis-aligned bounds and world shape, from the transform as it is now.
    Bounds bounds() const;
    Shape worldShape() const;
    // The body that moves this collider: on this object or the nearest parent, or nullptr.
    Rigidbody* attachedRigidbody() const;
    int layer() const;

    // The shape for a given world position, rotation and lossy scale of the object.
    virtual Shape WorldShapeFor(const Vector3& position, const Quaternion& rotation, const Vector3& scale) const = 0;
    // The settings that decide the shape, packed for cheap change detection.
    virtual void GeometryKey(float key[8]) const = 0;

    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    // The physics world this collider is registered with, or nullptr while it is not.
    PhysicsWorld* physicsWorld() const { return physics_; }

    bool isTrigger_ = false;
    Vector3 center_{};

private:
    friend class PhysicsWorld;
    PhysicsWorld* physics_ = nullptr;  // set while registered
    int entry_ = -1;
};

}  // namespace engine
