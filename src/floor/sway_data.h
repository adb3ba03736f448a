// Swing settings of a carried stack.
#pragma once
#include "platform/math.h"
#include "platform/reflect.h"

struct SwayData {
    float swayTime = 0.0f;            // one swing leg, seconds
    float swayAmplitude = 0.0f;       // swing of the slot at height 1, local units
    float subObjOffset = 0.0f;        // exponent: slot i swings swayAmplitude * i^subObjOffset
    engine::Vector3 boxesInterval{};  // spacing of the slots when they are created

    float SwayTime() const { return swayTime; }
    float SwayAmplitude() const { return swayAmplitude; }
    float SubObjOffset() const { return subObjOffset; }
    engine::Vector3 BoxesInterval() const { return boxesInterval; }

    void Reflect(engine::Reflector& r) {
        r.Field("swayTime", swayTime);
        r.Field("swayAmplitude", swayAmplitude);
        r.Field("subObjOffset", subObjOffset);
        r.Field("boxesInterval", boxesInterval);
    }
};
