// UniversalAnimator: the animation driver of every character (player, staff,
// customers) over its engine Animator: the walk blend "Blend" (0..1), the
// carrying layer (index 1) and, for the player only, the bool "Carry", and
// the bool "IsWorking". The controller must offer those parameters and a
// second layer.
//
// When enabled without a bound Animator it takes the first one on its object
// or below; with none it logs "没找到animator，请手动绑定" and every call is
// then a no-op.
#pragma once
#include "floor/collector_animation.h"
#include "platform/component.h"
#include "platform/ref_type.h"

namespace engine {
class Animator;
}

class UniversalAnimator : public engine::Component, public CollectorAnimation {
    ENGINE_COMPONENT(UniversalAnimator)

    static constexpr int kCarryLayer = 1;

    // Settings.
    engine::Ref<engine::Animator> animator;

    bool IsPlayer() const { return isPlayer_; }
    void SetIsPlayer(bool isPlayer) override { isPlayer_ = isPlayer; }

    // Values outside [0, 1] are ignored.
    void SetWalkSpeed(float speed);
    void IsCarrying(bool isCarrying) override;
    void IsWorking(bool isWorking);

    void OnEnable() override;
    void Reflect(engine::Reflector& r) override;

private:
    bool isPlayer_ = false;
};
