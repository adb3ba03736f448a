// DirtyClothesStackData: a stacking point and spacing for a counter's dirty
// clothes. Kept as scene data; the counter's own stacking is its producer's.
#pragma once
#include "platform/reflect.h"
#include "platform/transform.h"

struct DirtyClothesStackData {
    engine::Ref<engine::Transform> dirtyPosition;
    float stackInteval = 0.0f;

    engine::Transform* DirtyPosition() const { return dirtyPosition.get(); }
    float StackInteval() const { return stackInteval; }

    void Reflect(engine::Reflector& r) {
        r.Field("dirtyPosition", dirtyPosition);
        r.Field("stackInteval", stackInteval);
    }
};
