// CustomerProducer: the shop's entrance. Every frame its clock runs; while
// the drop-off counter has fewer dirty items promised than its output
// holds, a customer comes each time the clock passes the drawn interval
// (at most one a frame): a copy of a random template at the spawn point,
// facing world back, tagged "Customer", sent to targetCounter. One frame
// later (after the customer joined its queue) it gets the shared settings,
// its count display and its clothes: a random count for the carry level,
// cut short once the counter's promise reaches its output capacity, but at
// least one when the count is positive. After paying, a customer is
// destroyed destroyCustomerTime seconds after its send-off.
//
// Two settings of ours fit the flow to a growing shop: moreCounters lists
// further drop-off counters (a new customer goes to the active one with the
// most room, targetCounter first on ties; the gate opens while any has
// room), and maxCustomerCount (0: none) bounds the customers in the shop at
// once, so that both queues stay within the walls.
#pragma once
#include <vector>

#include "customers/carry_clothes_data.h"
#include "customers/customer_prodecer_data.h"
#include "customers/nav_data.h"
#include "floor/put_motion_data.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/routine.h"

class Counter;
class Customer;

class CustomerProducer : public engine::Component {
    ENGINE_COMPONENT(CustomerProducer)

    // ---- settings
    std::vector<engine::Ref<engine::GameObject>> customerModelList;  // inactive templates
    CustomerProdecerData customerProdecerData;
    CarryClothesData carryClothesData;
    engine::Ref<Counter> targetCounter;
    bool useSamePutDownData = false;
    PutMotionData samePutMotionData;
    bool useSamePickUpData = false;
    PutMotionData samePickUpData;
    bool useSameNavSpeed = false;
    NavData SameNavData;
    float destroyCustomerTime = 0.0f;
    engine::Ref<engine::GameObject> clothUI;  // count-display template
    int arrayMaxCount = 0;                    // nothing reads it
    std::vector<engine::Ref<Counter>> moreCounters;
    int maxCustomerCount = 0;

    // ---- run-time (the spawner's books)
    engine::Ref<engine::GameObject> finalPart;
    int CustomerListCount = 0;
    engine::Vector3 InstantiatePosition{};
    float ProduceInterval = 0.0f;
    float PassTime = 0.0f;
    int CustomerEntityCount = 0;
    int CustomerPickCount = 0;
    bool IsWorking = false;

    std::vector<engine::Ref<engine::GameObject>>& CustomerEntityList() { return customerEntityList; }
    std::vector<engine::Ref<engine::GameObject>>& CustomerPickList() { return customerPickList; }
    float DestroyCustomerTime() const { return destroyCustomerTime; }
    int ArrayMaxCount() const;
    // Customers this spawner has destroyed after they paid.
    long long ServedCount() const { return served_; }
    // Customers created and not yet destroyed.
    int LiveCustomerCount() const;
    // The drop-off counter the next customer goes to; nullptr while none has room.
    Counter* ChooseCounter() const;

    void SwitchCustomerPick(Customer* customer);
    void SendAwayOneCustomer(Customer* customer);

    void Start() override;
    void Update() override;
    void Reflect(engine::Reflector& r) override;

private:
    void CreateOneCustomer(Counter* counter);
    engine::Routine LateSetUp(engine::Ref<Customer> customer);
    void GiveClothes(Customer* customer);
    engine::Routine DestroyLater(engine::Ref<engine::GameObject> customer);

    std::vector<engine::Ref<engine::GameObject>> customerEntityList;
    std::vector<engine::Ref<engine::GameObject>> customerPickList;
    long long served_ = 0;
    int dying_ = 0;  // sent away, destroyed after destroyCustomerTime
};
