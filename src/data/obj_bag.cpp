/*
 * Fills and edits the bag by linear search over the list. CreateItem asks GetItem before it
 * appends, which keeps IDs unique and lets Init run again on a loaded bag.
 */
#include "data/obj_bag.h"

#include "data/dict_items.h"
#include "foundation/debugger.h"

void ObjBag::Init() {
    KX::Debugger::LogDebug("[Korvo] 初始化背包，将items表的数据放到背包");
    for (const auto& entry : DICT_ITEMS::Para()) {
        if (!entry.value) continue;  // an entry without a row names no item
        // A bag already holding ID 7 with count 3 keeps the 3 even when the row's INIT_COUNT is
        // 10.
        CreateItem(entry.value->ID, entry.value->INIT_COUNT);
    }
}

ObjItem* ObjBag::GetItem(int32_t id) {
    for (auto& item : items)
        if (item.itemID == id) return &item;
    return nullptr;
}

const ObjItem* ObjBag::GetItem(int32_t id) const {
    for (const auto& item : items)
        if (item.itemID == id) return &item;
    return nullptr;
}

void ObjBag::CreateItem(int32_t id, int32_t initialCount) {
    KX::Debugger::Log("[Korvo] 创建背包道具 id={0}", id);
    if (GetItem(id) != nullptr) {
        KX::Debugger::Log("[Korvo] 创建背包道具失败 已经存在 id={0}", id);
        return;
    }
    items.emplace_back(id, initialCount);
    KX::Debugger::Log("[Korvo] 创建背包道具成功 id={0}", id);
}

void ObjBag::RemoveItem(int32_t id) {
    KX::Debugger::Log("[Korvo] 删除背包道具 id={0}", id);
    for (auto it = items.begin(); it != items.end(); ++it) {
        if (it->itemID == id) {
            // Erasing invalidates the iterator, so the loop has to end here instead of advancing
            // it.
            items.erase(it);
            KX::Debugger::Log("[Korvo] 删除背包道具成功 id={0}", id);
            return;
        }
    }
    KX::Debugger::Log("[Korvo] 删除背包道具失败 id={0}", id);
}
