// Collision: what OnCollisionEnter receives, seen from the receiving side.
// Pointers are valid for the duration of the call only (keep a Ref to hold on to anything).
#pragma once
#include <string>
#include <string_view>

#include "platform/math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct Collision {
    Collider* collider = nullptr;      // the other collider
    GameObject* gameObject = nullptr;  // its object
    Transform* transform = nullptr;
    Rigidbody* rigidbody = nullptr;    // its body, or nullptr
    Vector3 point;                     // a world point of the contact
    Vector3 normal;                    // unit, from the other collider towards the receiver
    Vector3 relativeVelocity;          // receiver's velocity minus the other's, at impact

    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;
};

}  // namespace engine
