/*
 * Turns a held drag into a rigid-body velocity, written again on each frame past the dead zone. A
 * press fixes two values that hold until the next one: whether it fell on the interface and, if
 * not, where it began. Start has to find the body first; without one the character still turns but
 * gets no velocity.
 */
#include "player/player_move.h"

#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/physics/rigidbody.h"
#include "platform/transform.h"
#include "platform/type_registry.h"
#include "player/input_touch.h"

ENGINE_REGISTER_COMPONENT(PlayerMove);

void PlayerMove::Start() {
    body_ = GetComponent<engine::Rigidbody>();
    if (!body_) engine::LogError(name() + ": PlayerMove needs a Rigidbody on the same object; the character stays put");
}

void PlayerMove::Stop() {
    if (engine::Rigidbody* b = body_.get()) b->setVelocity(engine::Vector3{});
}

void PlayerMove::Update() {
    using engine::Input;
    if (Input::GetMouseButtonDown(0)) {
        pressOverUI_ = InputTouch::IsPointerOverUI();
        if (!pressOverUI_) startPosition_ = Input::mousePosition();
    }
    if (Input::GetMouseButton(0) && !pressOverUI_) {
        const engine::Vector2 d = Input::mousePosition() - startPosition_;
        const float dist = d.magnitude();
        if (dist < swipeRejetion) {
            Stop();
            return;
        }
        const engine::Vector3 flat{d.x, 0.0f, d.y};
        // A zero vector has no direction to look in; one gets here only when swipeRejetion is 0 or
        // less.
        if (flat.sqrMagnitude() > 0.0f) transform()->setRotation(engine::Quaternion::LookRotation(flat));
        engine::Vector3 velocity = flat * (swipeSensitivity / 10.0f);
        // With the defaults, a drag of (300, 400) has dist 500 and velocity (30, 0, 40); scaling
        // by 100 / 500 gives (6, 0, 8), length 10.
        if (dist > distanceLimit) velocity *= distanceLimit / dist;
        if (engine::Rigidbody* b = body_.get()) b->setVelocity(velocity);
    }
    if (Input::GetMouseButtonUp(0)) Stop();
}

void PlayerMove::Reflect(engine::Reflector& r) {
    r.Field("distanceLimit", distanceLimit);
    r.Field("swipeSensitivity", swipeSensitivity);
    r.Field("swipeRejetion", swipeRejetion);
}
