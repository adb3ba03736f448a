// CollectingArea: the trigger zone of one producer area. Its object bears
// the tag "InputArea" or "OutputArea" and a box trigger; carriers recognise
// it by the tag, test their overlap with BoxCollider()'s bounds and ask
// RootProducer() for places. The producer wires RootProducer and the kind in
// its InitProperties.
#pragma once
#include "floor/e_collectable_item_type.h"
#include "floor/trigger_call_back.h"
#include "platform/game_object.h"

namespace engine {
class BoxCollider;
}
class Producer;

class CollectingArea : public TriggerCallBack {
    ENGINE_COMPONENT(CollectingArea)

    // Shown when the output area is full; hidden as soon as an item is taken.
    engine::Ref<engine::GameObject> maxMarker;

    Producer* RootProducer() const { return rootProducer_.get(); }
    void SetRootProducer(Producer* p);
    ECollectableItemType CollectableItemType() const { return itemType_; }
    void SetCollectableItemType(ECollectableItemType t) { itemType_ = t; }
    engine::BoxCollider* BoxCollider() const;

    // Shows or hides maxMarker (when set).
    void ShowMaxMarker(bool show);

    void Start() override;
    void Reflect(engine::Reflector& r) override;

private:
    engine::Ref<Producer> rootProducer_;
    ECollectableItemType itemType_ = ECollectableItemType::_NULL;
    engine::Ref<engine::BoxCollider> boxCollider_;
};
