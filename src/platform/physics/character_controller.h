// CharacterController: an upright capsule moved by the game, stopped by non-trigger colliders and
// sliding along them, with a ground test.
//
// Move(delta) moves at once, in sub-steps no longer than half the radius so that it cannot tunnel
// through thin walls; each sub-step pushes the capsule out of what it entered and takes the part of
// the remaining motion that points into a wall out of it, so the rest slides along. Contacts whose
// normal is within `slopeLimit` of up count as ground. SimpleMove(velocity) takes a horizontal speed
// in units per second (y ignored), adds gravity to a vertical speed of its own (reset on the ground)
// and moves by the frame time. The controller is a collider too: other movers and bodies collide with
// it, and it takes part in triggers. The capsule stays upright whatever the object's rotation.
#pragma once
#include "platform/physics/collider.h"

namespace engine {

enum CollisionFlags : int { kCollisionNone = 0, kCollisionSides = 1, kCollisionAbove = 2, kCollisionBelow = 4 };

class CharacterController final : public Collider {
    ENGINE_COMPONENT(CharacterController)

    float radius() const { return radius_; }
    void setRadius(float r) { radius_ = std::fabs(r); }
    float height() const { return height_; }
    void setHeight(float h) { height_ = std::fabs(h); }
    float slopeLimit() const { return slopeLimit_; }
    void setSlopeLimit(float degrees) { slopeLimit_ = Mathf::Clamp(degrees, 0.0f, 180.0f); }

    // Returns the contact flags of this move.
    int Move(const Vector3& motion);
    // Returns whether the controller stands on ground after the move.
    bool SimpleMove(const Vector3& speed);

    bool isGrounded() const { return isGrounded_; }
    int collisionFlags() const { return collisionFlags_; }
    // Actual velocity of the last move (what it travelled over that frame's time).
    Vector3 velocity() const { return velocity_; }

    Shape WorldShapeFor(const Vector3& position, const Quaternion& rotation, const Vector3& scale) const override;
    void GeometryKey(float key[8]) const override;
    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    float slopeLimit_ = 45.0f;
    bool isGrounded_ = false;
    int collisionFlags_ = kCollisionNone;
    Vector3 velocity_{};
    float verticalSpeed_ = 0.0f;
};

}  // namespace engine
