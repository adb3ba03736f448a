// Kind and stack thickness of a carriable item, set in its template.
#pragma once
#include "floor/e_collectable_item_type.h"
#include "platform/reflect.h"

struct CollectableItemData {
    ECollectableItemType itemType = ECollectableItemType::_NULL;
    float itemThickness = 0.0f;  // world units the item takes up in a carried stack

    ECollectableItemType CollectableItemType() const { return itemType; }
    void SetCollectableItemType(ECollectableItemType t) { itemType = t; }
    float ItemThickness() const { return itemThickness; }
    void SetItemThickness(float v) { itemThickness = v; }

    void Reflect(engine::Reflector& r) {
        r.Field("itemType", itemType);
        r.Field("itemThickness", itemThickness);
    }
};
