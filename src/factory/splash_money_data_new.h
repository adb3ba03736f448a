// SplashMoneyDataNew: the launch of one cash bundle out of a truck: straight
// up at initSpeedY plus sideways (world right) at a speed drawn from
// [-initSpeedX, initSpeedX]. rotateSpeedOnFloor is carried, not used.
#pragma once
#include "platform/reflect.h"

struct SplashMoneyDataNew {
    float initSpeedY = 0.0f;
    float initSpeedX = 0.0f;
    float rotateSpeedOnFloor = 0.0f;

    void Reflect(engine::Reflector& r) {
        r.Field("initSpeedY", initSpeedY);
        r.Field("initSpeedX", initSpeedX);
        r.Field("rotateSpeedOnFloor", rotateSpeedOnFloor);
    }
};
