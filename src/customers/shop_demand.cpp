#include "customers/shop_demand.h"

#include <algorithm>

#include "customers/customer_producer.h"
#include "platform/log.h"
#include "platform/type_registry.h"

ENGINE_REGISTER_COMPONENT(ShopDemand);

float ShopDemand::Demand() const {
    float demand = 1.0f;
    for (const Step& s : steps)
        if (s.inPlay && s.inPlay->activeInHierarchy()) demand += std::max(s.pace, 0.0f);
    return demand;
}

int ShopDemand::CarryLevels() const {
    int levels = 0;
    for (const Step& s : steps)
        if (s.inPlay && s.inPlay->activeInHierarchy()) levels += std::max(s.carryLevels, 0);
    return levels;
}

int ShopDemand::ExtraCustomers() const {
    int more = 0;
    for (const Step& s : steps)
        if (s.inPlay && s.inPlay->activeInHierarchy()) more += std::max(s.customers, 0);
    return more;
}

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
    const float demand = Demand();
    s->customerProdecerData.minProduceInterval = baseMin_ / demand;
    s->customerProdecerData.maxProduceInterval = baseMax_ / demand;
    const int last = static_cast<int>(s->carryClothesData.carryCountDatas.size()) - 1;
    s->carryClothesData.nowLevel = std::clamp(baseCarry_ + CarryLevels(), 0, std::max(last, 0));
    if (baseCustomers_ > 0) s->maxCustomerCount = baseCustomers_ + ExtraCustomers();
}

void ShopDemand::Reflect(engine::Reflector& r) {
    r.Field("spawner", spawner);
    r.Field("steps", steps);
}
