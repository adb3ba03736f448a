/*
 * Books dirty bundles in and out of a drop-off counter's output area. AddOutPut lists an item and
 * hangs a callback on it; when a collector takes the item, the callback runs OnItemTaken, which
 * lowers the counts and drops the item from the list. Start puts the producer on the roster. The
 * counter supplies itself through SetCounter, which must come before the output first empties if
 * its input limit is to be used.
 */
#include "customers/counter_producer.h"

#include <string>

#include "customers/counter.h"
#include "floor/collectable_item.h"
#include "floor/game_manager.h"
#include "floor/producer_manager.h"
#include "platform/log.h"
#include "platform/reflect.h"
#include "platform/type_registry.h"

ENGINE_REGISTER_COMPONENT(CounterProducer);

Counter* CounterProducer::GetCounter() const { return counter_.get(); }
void CounterProducer::SetCounter(Counter* c) { counter_ = c; }

void CounterProducer::Start() {
    Producer::Start();  // DataCheck, then our InitProperties
    GameManager* gm = GameManager::Instance();
    ::ProducerManager* roster = gm ? gm->ProducerManager() : nullptr;
    if (!roster) {
        engine::LogError("CounterProducer '" + gameObject()->name() + "': no ProducerManager to register with");
        return;
    }
    roster->CounterProducersList().push_back(this);
}

void CounterProducer::InitProperties() {
    // The base runs first so that the kinds set below have the last word.
    Producer::InitProperties();
    SetOutputItemType(ECollectableItemType::DirtyCloth);
    SetProducerType(EProducerType::Counter);
    SetInputItemType(ECollectableItemType::_NULL);
    if (CollectingArea* in = inputArea.get()) {
        in->SetRootProducer(this);
        in->SetCollectableItemType(ECollectableItemType::_NULL);
    }
    if (CollectingArea* out = outputArea.get()) {
        out->SetRootProducer(this);
        out->SetCollectableItemType(ECollectableItemType::DirtyCloth);
    }
}

void CounterProducer::AddOutPut(engine::GameObject* item) {
    if (!item) {
        engine::LogError("CounterProducer '" + gameObject()->name() + "': AddOutPut without an item");
        return;
    }
    engine::Ref<engine::GameObject> ref(item);
    if (auto* collectable = item->GetComponent<CollectableItem>()) {
        engine::Ref<CounterProducer> self(this);
        collectable->OnCollectorEnter.push_back([self, ref] {
            // The callback holds references, not raw pointers, because the take may come long
            // after this call, when the producer might be gone.
            if (CounterProducer* p = self.get()) p->OnItemTaken(ref);
        });
    } else {
        // Listed and counted like the rest so the counts stay in step; it can never be taken.
        engine::LogError("CounterProducer '" + gameObject()->name() + "': '" + item->name() +
                         "' has no CollectableItem and can never be taken");
    }
    OutputAreaItemList().push_back(ref);
    SetExpressionOutputCount(ExpressionOutputCount() + 1);
}

void CounterProducer::OnItemTaken(const engine::Ref<engine::GameObject>& item) {
    ForOutputTakeOut();
    SetExpressionOutputCount(ExpressionOutputCount() - 1);
    auto& list = OutputAreaItemList();
    // Handles are compared to find the entry; the loop stops right after the erase, which
    // invalidates the iterator.
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->handle() == item.handle()) {
            list.erase(it);
            break;
        }
    predictOutputCount -= 1;
}

void CounterProducer::ForOutputTakeOut() {
    Producer::ForOutputTakeOut();
    // Only a take that leaves the count at 0 goes on; without a counter the input limit then
    // becomes 0.
    if (NowOutputAreaCount() != 0) return;
    Counter* c = counter_.get();
    int count = c ? c->CleanClothesMaxCount() : 0;
    engine::LogInfo("<color=green>-Debug- 设置最大输入区数量为：" + std::to_string(count) + "</color>");
    SetMaxInputAreaCount(count);
}

void CounterProducer::Reflect(engine::Reflector& r) {
    Producer::Reflect(r);
    r.Field("predictOutputCount", predictOutputCount);
}
