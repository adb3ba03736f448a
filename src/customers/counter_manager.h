// CounterManager: the floor's drop-off counters, in the order they started.
#pragma once
#include <vector>

#include "platform/component.h"
#include "platform/object.h"

class Counter;

class CounterManager : public engine::Component {
    ENGINE_COMPONENT(CounterManager)

    // Sum of the registered counters' MaxInQueueCount.
    int TotalArrayPositionCount = 0;

    std::vector<engine::Ref<Counter>>& CounterList() { return counterList; }

private:
    std::vector<engine::Ref<Counter>> counterList;
};
