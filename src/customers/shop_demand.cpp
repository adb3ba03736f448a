/*
 * Recomputes the spawner's settings every frame from base values captured in Start, so a part
 * entering or leaving play takes effect at the next Update and changes never compound. Update
 * writes nothing until Start has found a spawner.
 */
#include "customers/shop_demand.h"

#include <algorithm>

#include "customers/customer_producer.h"
#include "platform/log.h"
#include "platform/type_registry.h"

ENGINE_REGISTER_COMPONENT(ShopDemand);

ShopDemand::Totals ShopDemand::Sum() const {
    Totals t;
    for (const Step& s : steps) {
        const engine::GameObject* part = s.inPlay.get();
        if (!part || !part->activeInHierarchy()) continue;
        // Negative scene values count as zero, so demand never drops below its initial 1 and
        // Update can divide by it.
        t.demand += std::max(s.pace, 0.0f);
        t.carryLevels += std::max(s.carryLevels, 0);
        t.customers += std::max(s.customers, 0);
    }
    return t;
}

float ShopDemand::Demand() const { return Sum().demand; }
int ShopDemand::CarryLevels() const { return Sum().carryLevels; }
int ShopDemand::ExtraCustomers() const { return Sum().customers; }

void ShopDemand::Start() {
    CustomerProducer* s = spawner.get();
    if (!s) {
        engine::LogError(name() + ": ShopDemand has no spawner; customers keep their pace");
        return;
    }
    baseMin_ = s->customerProdecerData.minProduceInterval;
    baseMax_ = s->customerProdecerData.maxProduceInterval;
    baseCarry_ = s->carryClothesData.nowLevel;
    baseCustomers_ = s->maxCustomerCount;
    started_ = true;
    Update();
}

void ShopDemand::Update() {
    CustomerProducer* s = spawner.get();
    if (!started_ || !s) return;
    const Totals t = Sum();
    // Paces of 1 and 0.5 in play give a demand of 2.5, so a base range of 5 to 10 becomes 2 to 4.
    s->customerProdecerData.minProduceInterval = baseMin_ / t.demand;
    s->customerProdecerData.maxProduceInterval = baseMax_ / t.demand;
    const int last = static_cast<int>(s->carryClothesData.carryCountDatas.size()) - 1;
    // With four levels (last = 3), base 2 plus 3 ends at 3; an empty list gives 0.
    s->carryClothesData.nowLevel = std::clamp(baseCarry_ + t.carryLevels, 0, std::max(last, 0));
    if (baseCustomers_ > 0) s->maxCustomerCount = baseCustomers_ + t.customers;
}

void ShopDemand::Reflect(engine::Reflector& r) {
    r.Field("spawner", spawner);
    r.Field("steps", steps);
}
