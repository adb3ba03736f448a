// SplashMoneyData: how a pick-up counter throws out its payment: one cash
// bundle every splashInterval seconds, launched sideways (world right) with
// a speed from [miniOffsetX, maxOffsetX] and backwards (world -Z) with one
// from [miniOffsetZ, maxOffsetZ], both ranges with their ends included.
#pragma once
#include "platform/reflect.h"

struct SplashMoneyData {
    float splashInterval = 0.0f;
    float miniOffsetX = 0.0f;
    float maxOffsetX = 0.0f;
    float miniOffsetZ = 0.0f;
    float maxOffsetZ = 0.0f;

    float SplashInterval() const { return splashInterval; }
    float GetRandomOffsetX() const;
    float GetRandomOffsetZ() const;

    void Reflect(engine::Reflector& r) {
        r.Field("splashInterval", splashInterval);
        r.Field("miniOffsetX", miniOffsetX);
        r.Field("maxOffsetX", maxOffsetX);
        r.Field("miniOffsetZ", miniOffsetZ);
        r.Field("maxOffsetZ", maxOffsetZ);
    }
};
