/*
 * Moves an upright capsule on request, leaving the collision work to the PhysicsWorld it is
 * registered with. SimpleMove adds a falling speed kept between calls and goes through Move.
 * Enabling and disabling also rebind the object's subtree, after the collider itself has joined or
 * left.
 */
#include "platform/physics/character_controller.h"

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics/physics_world.h"
#include "platform/reflect.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CharacterController);

int CharacterController::Move(const Vector3& motion) {
    if (!physicsWorld()) {
        LogError("CharacterController.Move called on inactive controller '" +
                 (gameObject() ? gameObject()->name() : std::string("?")) + "'");
        return kCollisionNone;
    }
    return physicsWorld()->MoveController(*this, motion);
}

bool CharacterController::SimpleMove(const Vector3& speed) {
    World* w = World::Current();
    float dt = w ? w->time().deltaTime : 0.0f;
    // Stops the fall from building up while standing. Gravity is still added below, so a grounded
    // controller keeps pressing down: at dt 0.02 and -9.81 it moves by about -0.004.
    if (isGrounded_) verticalSpeed_ = 0.0f;
    Vector3 g = physicsWorld() ? physicsWorld()->gravity : Vector3{0, -9.81f, 0};
    verticalSpeed_ += g.y * dt;
    Move(Vector3{speed.x * dt, verticalSpeed_ * dt, speed.z * dt});
    if (isGrounded_) verticalSpeed_ = 0.0f;
    return isGrounded_;
}

Shape CharacterController::WorldShapeFor(const Vector3& position, const Quaternion& rotation,
                                         const Vector3& scale) const {
    // Upright whatever the rotation; the centre offset still turns with the object.
    Vector3 s{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    Vector3 c = position + rotation * Vector3::Scale(scale, center_);
    return Shape::Of(MakeCapsule(c, height_ * s.y, radius_ * std::max(s.x, s.z), Vector3::up()));
}

void CharacterController::GeometryKey(float key[8]) const {
    key[0] = 0.0f;
    key[1] = center_.x;
    key[2] = center_.y;
    key[3] = center_.z;
    key[4] = radius_;
    key[5] = height_;
    key[6] = key[7] = 0.0f;
}

// Does not call Collider::Reflect, so isTrigger is not a stored setting here. The clean-up after
// reading applies the same limits as the setters, which reading bypasses.
void CharacterController::Reflect(Reflector& r) {
    r.Field("center", center_);
    r.Field("radius", radius_);
    r.Field("height", height_);
    r.Field("slopeLimit", slopeLimit_);
    if (r.IsReading()) {
        radius_ = std::fabs(radius_);
        height_ = std::fabs(height_);
        slopeLimit_ = Mathf::Clamp(slopeLimit_, 0.0f, 180.0f);
    }
}

void CharacterController::OnEnable() {
    isTrigger_ = false;
    Collider::OnEnable();
    if (physicsWorld()) physicsWorld()->RebindSubtree(gameObject());
}

void CharacterController::OnDisable() {
    // Taken before the base call, because physicsWorld() is null once the collider is
    // unregistered.
    PhysicsWorld* p = physicsWorld();
    Collider::OnDisable();
    if (p) p->RebindSubtree(gameObject());
}

}  // namespace engine
