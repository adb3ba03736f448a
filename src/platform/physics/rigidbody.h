// Rigidbody: makes an object (with its colliders, here and below) move under physics.
//
// A dynamic body falls under gravity, keeps its velocity (less `drag`), and is stopped by non-trigger
// colliders with no bounce (restitution 0) and friction, so loose items come to rest; a body at rest
// for a moment sleeps and costs nothing until its velocity is set, a force is added, it is moved from
// outside, or what it rests on moves or goes away. Bodies do not rotate: rotation is the game's.
// A kinematic body is moved only by the game (its transform, MovePosition) and pushes dynamic ones.
#pragma once
#include "platform/component.h"
#include "platform/math.h"

namespace engine {

class PhysicsWorld;

// Values as scene files write them (bit flags).
enum RigidbodyConstraints : int {
    kConstraintsNone = 0,
    kFreezePositionX = 2,
    kFreezePositionY = 4,
    kFreezePositionZ = 8,
    kFreezeRotationX = 16,  // accepted; bodies never rotate anyway
    kFreezeRotationY = 32,
    kFreezeRotationZ = 64,
    kFreezePosition = 14,
    kFreezeRotation = 112,
    kFreezeAll = 126,
};

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

class Rigidbody final : public Component {
    ENGINE_COMPONENT(Rigidbody)

    ~Rigidbody() override;

    Vector3 velocity() const { return velocity_; }
    void setVelocity(const Vector3& v);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool v);
    float mass() const { return mass_; }
    // Must be positive and finite; other values log an error and keep the old mass.
    void setMass(float m);
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool v);
    float drag() const { return drag_; }
    void setDrag(float d) { drag_ = d < 0 ? 0 : d; }
    int constraints() const { return constraints_; }
    void setConstraints(int c) { constraints_ = c; }

    Vector3 position() const;
    // Moves the body's object to `p` (for kinematic bodies; a dynamic one is woken).
    void MovePosition(const Vector3& p);
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const { return sleeping_; }
    void WakeUp();
    void Sleep();

    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    Vector3 velocity_{};
    Vector3 pendingForce_{};     // Force/Acceleration modes, as an acceleration, until the next step
    bool useGravity_ = true;
    float mass_ = 1.0f;
    bool isKinematic_ = false;
    float drag_ = 0.0f;
    int constraints_ = kConstraintsNone;

    bool sleeping_ = false;
    float restTime_ = 0.0f;
    Vector3 impactVelocity_{};   // velocity just before this step's contacts took it away
    PhysicsWorld* physics_ = nullptr;
    int slot_ = -1;
};

}  // namespace engine
