// Counter: the drop-off counter's queue of customers.
//
// Queue place r (0 = front) is QueueStartPoint's world position plus
// r x QueueInterval along world +Z (the start point's own turn does not
// matter). Customers join at the back by themselves (rank = EntityCount);
// when the front one has put all its clothes down it calls
// TurnCustomerToNewCounter and everyone behind walks one place up.
// MaxInQueueCount is nominal: nothing refuses a customer beyond it, the
// spawner's gate bounds the real length. EntityCount always equals the
// length of CustomerList.
#pragma once
#include <vector>

#include "customers/counter_producer.h"
#include "customers/counter_queue_data.h"
#include "customers/dirty_clothes_stack_data.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/math.h"

class Customer;

class Counter : public engine::Component {
    ENGINE_COMPONENT(Counter)

    // ---- settings
    CounterQueueData counterData;
    DirtyClothesStackData dirtyStackData;
    int cleanClothesMaxCount = 0;   // input capacity the producer takes each time its output empties
    engine::Ref<::CounterProducer> counterProducer;

    // ---- run-time
    int EntityCount = 0;  // customers assigned to this queue, the front one included

    engine::Transform* QueueStartPoint() const { return queueStartPoint_.get(); }
    int MaxInQueueCount() const { return maxInQueueCount_; }
    float QueueInterval() const { return counterData.queueInterval; }
    bool IsQueneFull() const { return EntityCount >= maxInQueueCount_; }
    int CleanClothesMaxCount() const { return cleanClothesMaxCount; }
    const DirtyClothesStackData& DirtyStackData() const { return dirtyStackData; }
    ::CounterProducer* CounterProducer() const { return counterProducer.get(); }
    std::vector<engine::Ref<Customer>>& CustomerList() { return customerList_; }
    std::vector<engine::Ref<engine::GameObject>>& DirtyClothesList() { return dirtyClothesList_; }

    // World position of queue place `rank`.
    engine::Vector3 GetQueuePosition(int rank) const;

    // The front customer leaves; the rest move up one place.
    void TurnCustomerToNewCounter();

    void Start() override;
    void Reflect(engine::Reflector& r) override;

private:
    engine::Ref<engine::Transform> queueStartPoint_;
    int maxInQueueCount_ = 0;
    std::vector<engine::Ref<Customer>> customerList_;               // front first
    std::vector<engine::Ref<engine::GameObject>> dirtyClothesList_;  // every item put down here; never trimmed
};
