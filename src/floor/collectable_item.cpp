/*
 * An item leaves the floor by one of two exits, carried off or cashed in, and both test and set
 * the same flag, so whichever comes first shuts out the other.
 */
#include "floor/floor_money.h"
#include "floor/collectable_item.h"

#include "floor/game_manager.h"
#include "floor/gold_manager.h"
#include "floor/money_rotate.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/reflect.h"
#include "platform/type_registry.h"
#include "platform/world.h"

ENGINE_REGISTER_COMPONENT(CollectableItem);

void CollectableItem::OnCollected() {
    if (isCollected_) return;
    // Set before the actions run, so an action that calls back into this item returns at the
    // guard.
    isCollected_ = true;
    // A copy: an action may append to the list or destroy the item.
    std::vector<std::function<void()>> actions = OnCollectorEnter;
    for (auto& action : actions)
        if (action) action();
}

void CollectableItem::OnMoneyCollected() {
    if (isCollected_) return;
    isCollected_ = true;
    if (auto* spin = GetComponent<MoneyRotate>()) spin->LeaveFloor();
    // Pays for folded-in payments too: after two AddBundles(1) calls this one object credits 3.
    if (::GoldManager* gold = FloorMoney::Manager()) gold->StartDoCash(bundles_);
    else engine::LogError("CollectableItem: no GoldManager to credit a cash bundle to");
    engine::Destroy(gameObject());
}

void CollectableItem::Reflect(engine::Reflector& r) { r.Field("itemData", itemData); }

ECollectableItemType ItemKindOf(const engine::GameObject* go) {
    const CollectableItem* item = go ? go->GetComponent<CollectableItem>() : nullptr;
    return item ? item->CollectableItemType() : ECollectableItemType::_NULL;
}
