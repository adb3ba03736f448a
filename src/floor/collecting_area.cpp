/*
 * Ties a producer's trigger zone to that producer and its box, and switches the marker for a full
 * area.
 */
#include "floor/collecting_area.h"

#include "floor/producer.h"
#include "platform/physics/box_collider.h"
#include "platform/reflect.h"
#include "platform/type_registry.h"

ENGINE_REGISTER_COMPONENT(CollectingArea);

void CollectingArea::SetRootProducer(Producer* p) { rootProducer_ = p; }

engine::BoxCollider* CollectingArea::BoxCollider() const {
    // The cache is empty before Start, so earlier callers are served by a direct lookup.
    if (engine::BoxCollider* b = boxCollider_.get()) return b;
    return GetComponent<engine::BoxCollider>();
}

void CollectingArea::ShowMaxMarker(bool show) {
    if (engine::GameObject* m = maxMarker.get()) m->SetActive(show);
}

void CollectingArea::Start() {
    TriggerCallBack::Start();
    boxCollider_ = GetComponent<engine::BoxCollider>();
}

void CollectingArea::Reflect(engine::Reflector& r) { r.Field("maxMarker", maxMarker); }
