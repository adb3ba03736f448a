// CollectableItem: a carriable thing on the floor (clothes, cash, parts,
// boxes). It knows its kind and thickness, whether it has been taken, and
// the actions to run when a carrier takes it: the producer that put it into
// its output area appends them, so taking the item frees its place there.
// Its object bears the tag "CollectableItem".
#pragma once
#include <functional>
#include <vector>

#include "floor/collectable_item_data.h"
#include "floor/trigger_call_back.h"

class CollectableItem : public TriggerCallBack {
    ENGINE_COMPONENT(CollectableItem)

    CollectableItemData itemData;
    // Run once, in the order appended, when a carrier takes the item.
    std::vector<std::function<void()>> OnCollectorEnter;

    bool IsCollected() const { return isCollected_; }
    ECollectableItemType CollectableItemType() const { return itemData.itemType; }
    void SetCollectableItemType(ECollectableItemType t) { itemData.itemType = t; }
    float ItemThickness() const { return itemData.itemThickness; }
    void SetItemThickness(float v) { itemData.itemThickness = v; }

    // Taken by a carrier: marks it and runs OnCollectorEnter; a second call does nothing.
    void OnCollected();
    // A cash bundle taken by the money sensor: marks it, credits what it is
    // worth and destroys the object; OnCollectorEnter does not run. Once only.
    void OnMoneyCollected();
    // How many bundles a cash bundle is worth: 1, more once a full pile
    // has folded later payments into it.
    int Bundles() const { return bundles_; }
    void AddBundles(int n) { bundles_ += n; }

    void Reflect(engine::Reflector& r) override;

private:
    bool isCollected_ = false;
    int bundles_ = 1;
};

// The kind of the item an object carries; _NULL for none (or no object).
ECollectableItemType ItemKindOf(const engine::GameObject* go);
