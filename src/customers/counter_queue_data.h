// CounterQueueData: the geometry of a drop-off counter's queue. Place r
// (0 = front) stands at the start point plus r x queueInterval along world
// +Z, whatever the start point's own orientation.
#pragma once
#include "platform/reflect.h"
#include "platform/transform.h"

struct CounterQueueData {
    int maxInQueueCount = 0;                        // nominal length; nothing is refused beyond it
    engine::Ref<engine::Transform> queueStartPoint; // the front place
    float queueInterval = 0.0f;                     // world distance between neighbouring places

    int MaxInQueueCount() const { return maxInQueueCount; }
    engine::Transform* QueueStartPoint() const { return queueStartPoint.get(); }
    float QueueInterval() const { return queueInterval; }

    void Reflect(engine::Reflector& r) {
        r.Field("maxInQueueCount", maxInQueueCount);
        r.Field("queueStartPoint", queueStartPoint);
        r.Field("queueInterval", queueInterval);
    }
};
