/*
 * Starts two tweens of equal length and easing on a box and hands back the move, which
 * TruckProducer awaits before it destroys the box.
 */
#include "factory/box_into_truck_data.h"

#include "platform/game_object.h"
#include "platform/tween/ease_field.h"
#include "platform/tween/tweens.h"

engine::Tween BoxIntoTruckData::DoIntoTruck(engine::Transform* target) const {
    engine::Transform* into = intoPositionTF.get();
    // Without a target point the box shrinks where it stands, and the caller still gets a move to
    // await.
    const engine::Vector3 des = into ? into->position() : (target ? target->position() : engine::Vector3{});
    engine::GameObject* box = target ? target->gameObject() : nullptr;
    engine::Tweens::Scale(target, 0.0f, intoDuration).SetEase(ease).SetLink(box);
    return engine::Tweens::Move(target, des, intoDuration).SetEase(ease).SetLink(box);
}

void BoxIntoTruckData::Reflect(engine::Reflector& r) {
    r.Field("intoPositionTF", intoPositionTF);
    r.Field("intoDuration", intoDuration);
    engine::ReflectEase(r, "ease", ease);
}
