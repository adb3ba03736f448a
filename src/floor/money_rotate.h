// MoneyRotate: a cash bundle that hits the floor lies flat at a fixed height
// and spins without end (a half-turn every 1 / RotateSpeed seconds). Only the
// first contact with a collider tagged "Floor" counts.
#pragma once
#include "platform/component.h"
#include "platform/tween/tween.h"

class MoneyRotate : public engine::Component {
    ENGINE_COMPONENT(MoneyRotate)

    int RotateSpeed = 1;

    bool hasCollidedWithGround() const { return hasCollidedWithGround_; }
    engine::Tween spinTween() const { return spin_; }

    void OnCollisionEnter(engine::Collision& collision) override;
    // The landing itself (also for code that places a bundle on the floor directly).
    void LandOnGround();
    void Reflect(engine::Reflector& r) override;

private:
    bool hasCollidedWithGround_ = false;
    engine::Tween spin_;
};
