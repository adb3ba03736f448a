#include "player/universal_animator.h"

#include "platform/anim/animator.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/type_registry.h"

ENGINE_REGISTER_COMPONENT(UniversalAnimator);

void UniversalAnimator::OnEnable() {
    if (animator) return;
    animator = GetComponent<engine::Animator>();
    if (!animator) animator = GetComponentInChildren<engine::Animator>();
    if (!animator) engine::LogError("没找到animator，请手动绑定");
}

void UniversalAnimator::SetWalkSpeed(float speed) {
    if (!(speed >= 0.0f && speed <= 1.0f)) return;  // NaN falls out here too
    if (engine::Animator* a = animator.get()) a->SetFloat("Blend", speed);
}

void UniversalAnimator::IsCarrying(bool isCarrying) {
    engine::Animator* a = animator.get();
    if (!a) return;
    a->SetLayerWeight(kCarryLayer, isCarrying ? 1.0f : 0.0f);
    if (isPlayer_) a->SetBool("Carry", isCarrying);
}

void UniversalAnimator::IsWorking(bool isWorking) {
    if (engine::Animator* a = animator.get()) a->SetBool("IsWorking", isWorking);
}

void UniversalAnimator::Reflect(engine::Reflector& r) {
    r.Field("animator", animator);
    r.Field("IsPlayer", isPlayer_);
}
