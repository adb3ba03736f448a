// Range of the random local offset at which a picked item sits in its slot.
#pragma once
#include "platform/math.h"
#include "platform/reflect.h"

struct RandomOffsetData {
    float miniOffsetX = 0.0f;
    float maxOffsetX = 0.0f;
    float miniOffsetZ = 0.0f;
    float maxOffsetZ = 0.0f;

    // x in [miniOffsetX, maxOffsetX], then z in [miniOffsetZ, maxOffsetZ] (ends included); y is 0.
    engine::Vector3 GetRamdomResult() const;

    void Reflect(engine::Reflector& r) {
        r.Field("miniOffsetX", miniOffsetX);
        r.Field("maxOffsetX", maxOffsetX);
        r.Field("miniOffsetZ", miniOffsetZ);
        r.Field("maxOffsetZ", maxOffsetZ);
    }
};
