/*
 * Creates an output item for a station and attaches the bookkeeping that undoes its entry when
 * somebody takes it. PutOutFactoryItem counts first, then clones, places, lists and activates the
 * item. The callbacks added by AddTakeActions later reverse the count, the list entry and the
 * reservation. The producer owns the shared list and counters, so both halves have to stay in
 * step.
 */
#include "factory/factory_output.h"

#include <algorithm>
#include <string>

#include "floor/collectable_item.h"
#include "floor/producer.h"
#include "floor/put_motion_data.h"
#include "platform/log.h"
#include "platform/transform.h"
#include "platform/world.h"

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

namespace {

// Relies on the new item being counted already, hence the minus one: the first item gets n = 0 and
// sits at the base of the stack.
void Place(Producer& p, GameObject* item, const PutMotionData& motion) {
    const int n = p.NowOutputAreaCount() - 1;
    const float interval = p.outputStackInterval;
    const StackData& stack = p.outputStackData;
    if (!stack.useStack) {
        item->transform()->setPosition(p.GetOutputAreaPosition() + Vector3::up() * (interval * static_cast<float>(n)));
        return;
    }
    const int height = stack.stackMaxItemsCount;
    // Columns fill one after the other: with a height of 4, n = 9 gives column 2 and level 1, the
    // second place in the third column. A height of 0 avoids the division and puts everything in
    // column 0.
    const int c = height > 0 ? n / height : 0;
    const int h = n - c * height;
    const int columns = static_cast<int>(stack.parentsList.size());
    // A slot in the list may exist yet hold no transform; that is treated like a column beyond the
    // end.
    engine::Transform* column = c >= 0 && c < columns ? stack.parentsList[static_cast<size_t>(c)].get() : nullptr;
    if (!column) {
        engine::LogError(p.gameObject()->name() + "n*n*n的数量小于输出区数量上限");
        engine::LogError("column " + std::to_string(c) + " does not exist: the layout has " + std::to_string(columns) +
                         " columns of " + std::to_string(height));
        return;
    }
    motion.StartDo(item->transform(), column->position() + Vector3::up() * (interval * static_cast<float>(h)));
}

// The callbacks keep Refs, because the item may outlive its station; each one checks that the
// producer still exists.
void AddTakeActions(Producer& p, GameObject* go, CollectableItem& item) {
    Ref<Producer> self(&p);
    Ref<GameObject> ref(go);
    item.OnCollectorEnter.push_back([self] {
        if (Producer* q = self.get()) q->ForOutputTakeOut();
    });
    item.OnCollectorEnter.push_back([self, ref] {
        if (Producer* q = self.get()) {
            auto& list = q->OutputAreaItemList();
            // Entries are matched by handle, so the search needs no live object behind an entry.
            auto it = std::find_if(list.begin(), list.end(), [&](const Ref<GameObject>& r) { return r.handle() == ref.handle(); });
            if (it != list.end()) list.erase(it);
        }
    });
    item.OnCollectorEnter.push_back([self] {
        Producer* q = self.get();
        if (q && q->outputArea) q->outputArea->ShowMaxMarker(false);
    });
    // Runs after the removal, so the list no longer holds the taken item when the rest are
    // rearranged.
    item.OnCollectorEnter.push_back([self] {
        if (Producer* q = self.get()) q->RearrangeOutputAreaItems();
    });
    item.OnCollectorEnter.push_back([self] {
        if (Producer* q = self.get()) q->SetExpressionOutputCount(q->ExpressionOutputCount() - 1);
    });
}

}  // namespace

GameObject* PutOutFactoryItem(Producer& p, const PutMotionData& motion) {
    GameObject* tpl = p.finalPart.get();
    if (!tpl) {
        engine::LogError(p.gameObject()->name() + ": no output item template (finalPart)");
        return nullptr;
    }
    // A missing template has already returned above, so that failure leaves both counters as they
    // were.
    p.ForOutputTakeIn();
    p.SetExpressionOutputCount(p.ExpressionOutputCount() + 1);

    engine::Transform* t = tpl->transform();
    GameObject* go = engine::Instantiate(tpl, t->position(), t->rotation());
    if (!go) return nullptr;
    CollectingArea* out = p.outputArea.get();
    if (out) go->transform()->SetParent(out->transform(), true);
    Place(p, go, motion);
    p.OutputAreaItemList().push_back(go);

    if (auto* item = go->GetComponent<CollectableItem>()) {
        // The area's kind wins; the producer's own output kind serves when there is no area.
        item->SetCollectableItemType(out ? out->CollectableItemType() : p.OutputItemType());
        AddTakeActions(p, go, *item);
    } else {
        engine::LogError("零件缺少CollectableItem组件");
    }
    go->SetActive(true);
    if (out && p.IsOutputAreaFull()) out->ShowMaxMarker(true);
    return go;
}
