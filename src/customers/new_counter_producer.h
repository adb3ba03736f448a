// NewCounterProducer: the pick-up counter. Carriers bring clean clothes to
// its input area; the customer at the front of its queue takes them one by
// one and, holding all it brought, pays: the counter throws out
// count x bundleMoneyCount cash bundles, one every splash interval, each a
// copy of finalPart (the cash template) launched with a random speed along
// world right and world back, or, with a cashPile, jumping onto that pile
// (a full pile takes the payment in as worth; CashPile).
//
// Queue place i is the start point plus i x queueInterval along world +Z;
// i = -1 names the last entry. Customers beyond maxInQueueCount are hidden
// by their own rule. bundleMoneyCount is copied from the money manager at
// start, so later changes there do not change this counter's payments.
#pragma once
#include <vector>

#include "customers/splash_money_data.h"
#include "floor/producer.h"
#include "platform/routine.h"

class CashPile;
class Customer;

class NewCounterProducer : public Producer {
    ENGINE_COMPONENT(NewCounterProducer)

    // The pick-up queue's settings: the same fields as the drop-off counter's, a type of its own.
    struct CounterQueueData {
        int maxInQueueCount = 0;  // places in which customers are visible
        engine::Ref<engine::Transform> queueStartPoint;
        float queueInterval = 0.0f;

        int MaxInQueueCount() const { return maxInQueueCount; }
        engine::Transform* QueueStartPoint() const { return queueStartPoint.get(); }
        float QueueInterval() const { return queueInterval; }
        void Reflect(engine::Reflector& r) {
            r.Field("maxInQueueCount", maxInQueueCount);
            r.Field("queueStartPoint", queueStartPoint);
            r.Field("queueInterval", queueInterval);
        }
    };

    // ---- settings
    SplashMoneyData splashMoneyData;
    CounterQueueData counterQueueData;
    engine::Ref<CashPile> cashPile;  // where the cash goes; unset: thrown loose by physics

    // ---- run-time
    int bundleMoneyCount = 0;

    const CounterQueueData& GetCounterQueueData() const { return counterQueueData; }
    std::vector<engine::Ref<Customer>>& CustomersList() { return customersList_; }
    int EntityCount() const { return static_cast<int>(customersList_.size()); }

    // World position of queue index i (-1: the last entry).
    engine::Vector3 GetQuenePosition(int i) const;
    void CustomerGetCloth() { ForInputTakeOut(); }
    // Throws out count x bundleMoneyCount cash bundles over the following frames.
    void StartGiveMoney(int count);
    // Cash bundles this counter has paid out since it started (those a full pile took in as worth too).
    long long CashThrown() const { return cashThrown_; }
    // Payments begun since it started (the feedback room rings the register for each).
    int PaymentsBegun() const { return paymentsBegun_; }

    void Start() override;
    void Update() override {}
    void InitProperties() override;
    void Reflect(engine::Reflector& r) override;

private:
    engine::Routine GiveMoney(long long items);

    std::vector<engine::Ref<Customer>> customersList_;  // front first
    long long cashThrown_ = 0;
    int paymentsBegun_ = 0;
};
