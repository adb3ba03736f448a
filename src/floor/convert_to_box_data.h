// Parts-to-box conversion of a carrier at a package producer's output.
#pragma once
#include "platform/reflect.h"

struct ConvertToBoxData {
    bool isUse = false;    // conversion on
    int convertCount = 1;  // carried parts one conversion removes (1 .. hand capacity)

    void Reflect(engine::Reflector& r) {
        r.Field("isUse", isUse);
        r.Field("convertCount", convertCount);
    }
};
