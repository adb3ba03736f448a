/*
 * Draws a bundle's random launch offsets and lists the fields for reflection. The draws are not
 * stored, so a caller that needs the same offset twice must keep the result.
 */
#include "customers/splash_money_data.h"

#include "platform/tween/ease_field.h"
#include "platform/world.h"

float SplashMoneyData::GetRandomOffsetX() const { return engine::Random::Range(miniOffsetX, maxOffsetX); }
float SplashMoneyData::GetRandomOffsetZ() const { return engine::Random::Range(miniOffsetZ, maxOffsetZ); }

void SplashMoneyData::Reflect(engine::Reflector& r) {
    r.Field("bundleCount", bundleCount);
    r.Field("splashInterval", splashInterval);
    r.Field("moneyStackList", moneyStackList);
    r.Field("StackPositionPointer", StackPositionPointer);
    r.Field("splashTime", splashTime);
    // An enum goes through its own helper rather than Field.
    engine::ReflectEase(r, "ease", ease);
    r.Field("miniOffsetX", miniOffsetX);
    r.Field("maxOffsetX", maxOffsetX);
    r.Field("miniOffsetZ", miniOffsetZ);
    r.Field("maxOffsetZ", maxOffsetZ);
}
