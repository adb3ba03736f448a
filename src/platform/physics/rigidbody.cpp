/*
 * Holds a body's motion state and turns the game's calls into changes of velocity or of an
 * acceleration kept for the next step; no motion is integrated here. Enabling adds the body to the
 * current world's PhysicsWorld, and disabling or destruction removes it through physics_. Calls
 * that alter the motion also wake the body.
 */
#include "platform/physics/rigidbody.h"

#include <cmath>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics/physics_world.h"
#include "platform/reflect.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Rigidbody);

Rigidbody::~Rigidbody() {
    // Only when torn down without OnDisable (the World going away): leave the neighbours alone.
    if (physics_) physics_->RemoveBody(this, false);
}

void Rigidbody::setVelocity(const Vector3& v) {
    velocity_ = v;
    WakeUp();
}

void Rigidbody::setUseGravity(bool v) {
    useGravity_ = v;
    WakeUp();
}

void Rigidbody::setMass(float m) {
    // The negated test refuses NaN as well; AddForce divides by the mass, so zero must not get in.
    if (!(m > 0.0f) || !std::isfinite(m)) {
        LogError("Rigidbody.mass must be positive; keeping " + std::to_string(mass_) + " on '" +
                 (gameObject() ? gameObject()->name() : std::string("?")) + "'");
        return;
    }
    mass_ = m;
}

void Rigidbody::setIsKinematic(bool v) {
    if (isKinematic_ == v) return;
    isKinematic_ = v;
    if (v) velocity_ = Vector3{};
    WakeUp();
}

Vector3 Rigidbody::position() const { return transform()->position(); }

void Rigidbody::MovePosition(const Vector3& p) {
    transform()->setPosition(p);
    WakeUp();
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (isKinematic_) return;
    switch (mode) {
        // With mass 2, a Force of 10 adds 5 to the pending acceleration, while an Impulse of 10
        // adds 5 to the velocity at once.
        case ForceMode::Force: pendingForce_ += force / mass_; break;
        case ForceMode::Acceleration: pendingForce_ += force; break;
        case ForceMode::Impulse: velocity_ += force / mass_; break;
        case ForceMode::VelocityChange: velocity_ += force; break;
    }
    WakeUp();
}

void Rigidbody::WakeUp() {
    sleeping_ = false;
    restTime_ = 0.0f;
}

void Rigidbody::Sleep() {
    sleeping_ = true;
    // The velocity is dropped, not saved, so a body woken later starts from rest.
    velocity_ = Vector3{};
}

void Rigidbody::Reflect(Reflector& r) {
    r.Field("mass", mass_);
    r.Field("drag", drag_);
    r.Field("useGravity", useGravity_);
    r.Field("isKinematic", isKinematic_);
    r.Field("constraints", constraints_);
    // Reading fills the fields directly, past setMass and setDrag, so their limits are applied
    // again. The old mass is already overwritten, hence the fallback of 1.
    if (r.IsReading()) {
        if (!(mass_ > 0.0f) || !std::isfinite(mass_)) {
            LogError("Rigidbody.mass must be positive; using 1");
            mass_ = 1.0f;
        }
        if (drag_ < 0.0f) drag_ = 0.0f;
    }
}

void Rigidbody::OnEnable() {
    if (World* w = World::Current()) w->GetSystem<PhysicsWorld>().AddBody(this);
}

void Rigidbody::OnDisable() {
    if (physics_) physics_->RemoveBody(this);
}

}  // namespace engine
