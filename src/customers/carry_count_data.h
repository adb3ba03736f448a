// CarryCountData: the range of dirty bundles a customer brings at one carry level.
#pragma once
#include "platform/reflect.h"

struct CarryCountData {
    int minCarryCount = 0;
    int maxCarryCount = 0;

    int MinCarryCount() const { return minCarryCount; }
    int MaxCarryCount() const { return maxCarryCount; }

    void Reflect(engine::Reflector& r) {
        r.Field("minCarryCount", minCarryCount);
        r.Field("maxCarryCount", maxCarryCount);
    }
};
