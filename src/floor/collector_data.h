// One row of a carrier's capacity table: row i describes capacity level i.
#pragma once
#include "platform/reflect.h"

struct CollectorData {
    int level = 0;
    int maxCollectCount = 0;  // items the carrier can hold at this level
    int goldForUpdate = 0;    // price of the capacity upgrade offered at this level

    int MaxCollectCount() const { return maxCollectCount; }
    int GoldForUpdate() const { return goldForUpdate; }

    void Reflect(engine::Reflector& r) {
        r.Field("level", level);
        r.Field("maxCollectCount", maxCollectCount);
        r.Field("goldForUpdate", goldForUpdate);
    }
};
