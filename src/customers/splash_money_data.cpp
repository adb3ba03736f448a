#include "customers/splash_money_data.h"

#include "platform/world.h"

float SplashMoneyData::GetRandomOffsetX() const { return engine::Random::Range(miniOffsetX, maxOffsetX); }
float SplashMoneyData::GetRandomOffsetZ() const { return engine::Random::Range(miniOffsetZ, maxOffsetZ); }
