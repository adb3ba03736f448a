/*
 * Readies a counter's trigger area by running the base set-up and caching its box collider, and
 * lists its settings for reflection.
 */
#include "customers/counter_collecting_area.h"

#include "customers/counter.h"
#include "platform/physics/box_collider.h"
#include "platform/reflect.h"
#include "platform/type_registry.h"

ENGINE_REGISTER_COMPONENT(CounterCollectingArea);

void CounterCollectingArea::Start() {
    TriggerCallBack::Start();
    boxCollider_ = GetComponent<engine::BoxCollider>();
}

void CounterCollectingArea::Reflect(engine::Reflector& r) {
    r.Field("rootCounter", rootCounter);
    r.Field("collectableItemType", collectableItemType);
    r.Field("maxMarker", maxMarker);
}
