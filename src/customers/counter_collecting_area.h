// CounterCollectingArea: a trigger relay a counter's scene may carry beside
// its areas. It registers no callbacks of its own.
#pragma once
#include "floor/e_collectable_item_type.h"
#include "floor/trigger_call_back.h"
#include "platform/game_object.h"

namespace engine {
class BoxCollider;
}
class Counter;

class CounterCollectingArea : public TriggerCallBack {
    ENGINE_COMPONENT(CounterCollectingArea)

    engine::Ref<Counter> rootCounter;
    ECollectableItemType collectableItemType = ECollectableItemType::_NULL;
    engine::Ref<engine::GameObject> maxMarker;

    Counter* RootCounter() const { return rootCounter.get(); }
    ECollectableItemType CollectableItemType() const { return collectableItemType; }
    engine::BoxCollider* BoxCollider() const { return boxCollider_.get(); }

    void Start() override;
    void Reflect(engine::Reflector& r) override;

private:
    engine::Ref<engine::BoxCollider> boxCollider_;
};
