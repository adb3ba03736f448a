// StackData: how one area stacks its items. Without useStack, one column on
// the area itself; with it, columns on the parents, filled one after the
// other (each stackMaxItemsCount high) or, with useAverage, in turn.
#pragma once
#include <vector>

#include "platform/object.h"
#include "platform/reflect.h"
#include "platform/ref_type.h"
#include "platform/transform.h"

struct StackData {
    bool useStack = false;
    int stackMaxItemsCount = 0;
    bool useAverage = false;
    std::vector<engine::Ref<engine::Transform>> parentsList;  // base point of each column

    void Reflect(engine::Reflector& r) {
        r.Field("useStack", useStack);
        r.Field("stackMaxItemsCount", stackMaxItemsCount);
        r.Field("useAverage", useAverage);
        r.Field("parentsList", parentsList);
    }
};
