// CustomerProdecerData: where customers appear and how long the spawner
// waits between two of them (uniform in [min, max], both ends included).
#pragma once
#include "platform/reflect.h"
#include "platform/transform.h"

struct CustomerProdecerData {
    engine::Ref<engine::Transform> instantiatePoint;
    float minProduceInterval = 0.0f;
    float maxProduceInterval = 0.0f;

    engine::Transform* InstantiatePoint() const { return instantiatePoint.get(); }
    float MinProduceInterval() const { return minProduceInterval; }
    float MaxProduceInterval() const { return maxProduceInterval; }
    float GetRandomProdeceInterval() const;

    void Reflect(engine::Reflector& r) {
        r.Field("instantiatePoint", instantiatePoint);
        r.Field("minProduceInterval", minProduceInterval);
        r.Field("maxProduceInterval", maxProduceInterval);
    }
};
