// ShopDemand: customers come as fast as the shop can take them. Each step
// names a part of the shop (a counter, a machine, a station); while that part
// is in play (active in the hierarchy) it adds its `pace` to the shop's
// demand, its `carryLevels` to the customers' carry level and its
// `customers` to the most customers the shop holds at once. The spawner
// keeps its own rules and draws each interval from its range as always:
// the range it had at Start divided by 1 + the pace in play, its carry
// level the one it had at Start plus the levels in play (at most its last),
// its customer bound (when it has one) the one it had plus those in play.
// All numbers are scene values; the component only adds them up.
#pragma once
#include <vector>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/object.h"
#include "platform/reflect.h"

class CustomerProducer;

class ShopDemand : public engine::Component {
    ENGINE_COMPONENT(ShopDemand)

    struct Step {
        engine::Ref<engine::GameObject> inPlay;
        float pace = 0.0f;    // more customers: 1 doubles the rate of the spawner's first range
        int carryLevels = 0;  // more clothes per customer
        int customers = 0;    // room for more customers at once (a counter pair's queues)
        void Reflect(engine::Reflector& r) {
            r.Field("inPlay", inPlay);
            r.Field("pace", pace);
            r.Field("carryLevels", carryLevels);
            r.Field("customers", customers);
        }
    };

    engine::Ref<CustomerProducer> spawner;
    std::vector<Step> steps;

    // 1 + the pace of the steps in play.
    float Demand() const;
    int CarryLevels() const;
    int ExtraCustomers() const;

    void Start() override;
    void Update() override;
    void Reflect(engine::Reflector& r) override;

private:
    struct Totals {
        float demand = 1.0f;
        int carryLevels = 0, customers = 0;
    };
    // The three sums in one pass over the steps (run every frame).
    Totals Sum() const;

    bool started_ = false;
    float baseMin_ = 0.0f;
    float baseMax_ = 0.0f;
    int baseCarry_ = 0;
    int baseCustomers_ = 0;
};
