#include "player/universal_animator.h"

#include "platform/anim/animator.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/type_registry.h"

ENGINE_REGISTER_COMPONENT(UniversalAnimator);

namespace {
// Active below `root`: while the character is being activated its children
// are not active in the hierarchy yet, though they are about to be.
bool ActiveBelow(const engine::GameObject* go, const engine::GameObject* root) {
    for (const engine::Transform* t = go->transform(); t; t = t->parent()) {
        if (!t->gameObject()->activeSelf()) return false;
        if (t->gameObject() == root) return true;
    }
    return true;
}
}  // namespace

void UniversalAnimator::OnEnable() {
    if (animator) return;
    for (engine::Animator* a : GetComponentsInChildren<engine::Animator>(true))
        if (ActiveBelow(a->gameObject(), gameObject())) {
            animator = a;
            break;
        }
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
