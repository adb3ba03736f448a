// PlayerMove: the physics-driven alternative mover. The drag from where the
// press began sets the character's rigid-body velocity directly:
// (d.x, 0, d.y) x swipeSensitivity / 10, its length capped at
// distanceLimit x swipeSensitivity / 10; drags shorter than `swipeRejetion`
// and releases stop it. Like PlayerMove2, a press that begins over the user
// interface does not move the character.
#pragma once
#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref_type.h"

namespace engine {
class Rigidbody;
}

class PlayerMove : public engine::Component {
    ENGINE_COMPONENT(PlayerMove)

    // Settings.
    float distanceLimit = 100.0f;  // screen pixels
    float swipeSensitivity = 1.0f;
    float swipeRejetion = 10.0f;   // screen pixels

    engine::Vector2 startPosition() const { return startPosition_; }
    engine::Rigidbody* body() const { return body_.get(); }

    void Start() override;
    void Update() override;
    void Reflect(engine::Reflector& r) override;

private:
    void Stop();

    engine::Vector2 startPosition_{};
    bool pressOverUI_ = false;
    engine::Ref<engine::Rigidbody> body_;
};
