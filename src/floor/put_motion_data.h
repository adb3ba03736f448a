// How an item is moved into place: a jump along an arc or a straight move.
// Shared by producers, carriers and customers; one instance per use.
#pragma once
#include "platform/math.h"
#include "platform/reflect.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"

namespace engine {
class Transform;
}

struct PutMotionData {
    bool useJump = false;
    float jumpPower = 0.0f;     // arc height, world units
    float jumpTime = 0.0f;      // duration of the jump or move, seconds
    engine::Ease ease = engine::Ease::Linear;
    float timeInterval = 0.0f;  // pause the caller waits between items; unused here

    // Moves `tf` to the world point `des`. The movement dies with tf's object
    // (its completion action then never runs). Attach completions to the result.
    engine::Tween StartDo(engine::Transform* tf, const engine::Vector3& des) const;
    // The same with `des` in the space of tf's parent.
    engine::Tween StartDoLocal(engine::Transform* tf, const engine::Vector3& des) const;

    void Reflect(engine::Reflector& r);
};
