/*
 * Turns the motion settings into a tween: useJump chooses between arc and straight move, and both
 * last jumpTime and get the same easing and link. The world and local variants differ only in the
 * space of the target.
 */
#include "floor/put_motion_data.h"

#include "platform/game_object.h"
#include "platform/transform.h"
#include "platform/tween/ease_field.h"
#include "platform/tween/tweens.h"

using engine::Tween;

Tween PutMotionData::StartDo(engine::Transform* tf, const engine::Vector3& des) const {
    Tween t = useJump ? engine::Tweens::Jump(tf, des, jumpPower, 1, jumpTime) : engine::Tweens::Move(tf, des, jumpTime);
    return t.SetEase(ease).SetLink(tf ? tf->gameObject() : nullptr);
}

Tween PutMotionData::StartDoLocal(engine::Transform* tf, const engine::Vector3& des) const {
    Tween t = useJump ? engine::Tweens::LocalJump(tf, des, jumpPower, 1, jumpTime)
                      : engine::Tweens::LocalMove(tf, des, jumpTime);
    // A null tf gives a null link here instead of being dereferenced.
    return t.SetEase(ease).SetLink(tf ? tf->gameObject() : nullptr);
}

void PutMotionData::Reflect(engine::Reflector& r) {
    r.Field("useJump", useJump);
    r.Field("jumpPower", jumpPower);
    r.Field("jumpTime", jumpTime);
    engine::ReflectEase(r, "ease", ease);
    r.Field("timeInterval", timeInterval);
}
