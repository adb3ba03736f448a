// NavData: one agent speed and acceleration the spawner may give every customer.
#pragma once
#include "platform/reflect.h"

struct NavData {
    float sameNavSpeed = 0.0f;
    float sameNavAcc = 0.0f;

    float SameNavSpeed() const { return sameNavSpeed; }
    float SameNavAcc() const { return sameNavAcc; }

    void Reflect(engine::Reflector& r) {
        r.Field("sameNavSpeed", sameNavSpeed);
        r.Field("sameNavAcc", sameNavAcc);
    }
};
