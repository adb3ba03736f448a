// TruckProducer: the end of the factory chain. Boxes delivered to its input
// wait waitTimeAtInputArea seconds; from then on the door is held open and
// every ProduceInterval (excess carried over) the top box flies in and
// shrinks away, and bundleCount cash bundles pop out, the first one
// ProduceInterval after the box was swallowed and the next ones every
// splashInterval. The bundles are thrown by physics, land, spin and wait
// for the player (MoneyRotate, MoneyCollector); with a cashPile they jump
// onto that pile instead (CashPile). The door closes 1 s after a
// box vanishes with nothing left waiting; bundles already scheduled still
// come out after that.
#pragma once
#include "customers/splash_money_data.h"
#include "factory/box_into_truck_data.h"
#include "factory/splash_money_data_new.h"
#include "floor/producer.h"
#include "platform/anim/animator.h"

class CashPile;

class TruckProducer : public Producer {
    ENGINE_COMPONENT(TruckProducer)

    // ---- settings
    SplashMoneyData splashMoneyData;
    SplashMoneyDataNew splashMoneyDataNew;
    BoxIntoTruckData boxIntoTruckData;
    float waitTimeAtInputArea = 0.0f;
    engine::Ref<engine::GameObject> inputEmptyParticle;
    int MoneyOrientation = 1;  // carried, not used
    engine::Ref<engine::Animator> truckExpandAnimator;  // trigger "Do" per bundle
    engine::Ref<engine::Animator> truckDoorAnimator;    // bool "IsOpen"
    engine::Ref<CashPile> cashPile;  // where the cash goes; unset: thrown loose by physics

    bool HasInput() const { return hasInput_; }
    // Bundles paid out so far (whoever collected them since; those a full pile took in as worth too).
    long long BundlesThrown() const { return bundlesThrown_; }
    long long BoxesSwallowed() const { return boxesSwallowed_; }

    void Start() override;
    void Update() override;
    void InitProperties() override;
    void Reflect(engine::Reflector& r) override;

    // The delayed operations.
    void ChangeInputStateTrue() { hasInput_ = true; }
    void ProduceOneBundleCash();

private:
    int BundleCount() const { return splashMoneyData.bundleCount; }
    void CheckInput();
    void ProductionStep();
    void SwallowOneBox();
    engine::Routine BoxIntoTruck(engine::Ref<engine::GameObject> box, engine::Tween move);
    void SetDoorOpen(bool open);

    bool hasInput_ = false;
    long long bundlesThrown_ = 0;
    long long boxesSwallowed_ = 0;
};
