/*
 * Keeps the line at a drop-off counter in order and ties the counter to its manager and producer.
 * Start adds it to the manager's list, adds its nominal length to the total and hands itself to
 * its producer. Customers edit the list and EntityCount when they join; TurnCustomerToNewCounter
 * takes one off both and sends the others forward.
 */
#include "customers/counter.h"

#include "customers/counter_manager.h"
#include "customers/counter_producer.h"
#include "customers/customer.h"
#include "floor/game_manager.h"
#include "platform/log.h"
#include "platform/reflect.h"
#include "platform/type_registry.h"

ENGINE_REGISTER_COMPONENT(Counter);

void Counter::Start() {
    GameManager* gm = GameManager::Instance();
    ::CounterManager* manager = gm ? gm->CounterManager() : nullptr;
    if (manager) manager->CounterList().push_back(this);
    else engine::LogError("Counter '" + gameObject()->name() + "': no CounterManager to register with");

    queueStartPoint_ = counterData.queueStartPoint.get();
    // The length is copied once, so a later change to counterData does not reach it, while
    // queueInterval is read live.
    maxInQueueCount_ = counterData.maxInQueueCount;
    if (manager) manager->TotalArrayPositionCount += maxInQueueCount_;

    if (!queueStartPoint_) {
        engine::LogError("排队初始位置为空，已重置为柜台位置");
        queueStartPoint_ = transform();
    }
    if (::CounterProducer* p = counterProducer.get()) p->SetCounter(this);
    else engine::LogError("Counter '" + gameObject()->name() + "': no counterProducer set");
}

engine::Vector3 Counter::GetQueuePosition(int rank) const {
    engine::Transform* start = queueStartPoint_ ? queueStartPoint_.get() : transform();
    // With the start at z 2 and an interval of 1.5, rank 2 stands at z 5.
    return start->position() + engine::Vector3(0, 0, 1) * (static_cast<float>(rank) * counterData.queueInterval);
}

void Counter::TurnCustomerToNewCounter() {
    if (customerList_.empty()) {
        engine::LogError("Counter '" + gameObject()->name() + "': the queue is empty, nobody can leave it");
        return;
    }
    // Whoever is first goes, so the caller must be the front customer. Erasing it before the loop
    // keeps MoveOn from being called on it.
    customerList_.erase(customerList_.begin());
    EntityCount -= 1;
    // A copy: walking on may not change the list, but a destroyed customer must not stop the rest.
    std::vector<engine::Ref<Customer>> rest = customerList_;
    for (auto& ref : rest)
        if (Customer* c = ref.get()) c->MoveOn();
}

void Counter::Reflect(engine::Reflector& r) {
    r.Field("counterData", counterData);
    r.Field("dirtyStackData", dirtyStackData);
    r.Field("cleanClothesMaxCount", cleanClothesMaxCount);
    r.Field("counterProducer", counterProducer);
}
