// BoxIntoTruckData: a swallowed box flies into the truck and shrinks away.
#pragma once
#include "platform/object.h"
#include "platform/reflect.h"
#include "platform/transform.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"

struct BoxIntoTruckData {
    engine::Ref<engine::Transform> intoPositionTF;  // a point inside the truck
    float intoDuration = 0.0f;
    engine::Ease ease = engine::Ease::Linear;

    // A straight move to intoPositionTF and, alongside, a scale to zero, both
    // lasting intoDuration with `ease` and ending with the box. Returns the move.
    engine::Tween DoIntoTruck(engine::Transform* target) const;

    void Reflect(engine::Reflector& r);
};
