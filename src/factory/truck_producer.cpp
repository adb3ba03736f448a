/*
 * Turns boxes waiting at the truck into cash bundles. Each frame CheckInput settles hasInput_, and
 * ProductionStep, which runs only while that flag is set, advances the PassTime timer. Each full
 * interval hands the top box to SwallowOneBox and queues one delayed ProduceOneBundleCash call per
 * bundle. The box's flight is a routine of its own, independent of the bundles, and its end
 * decides whether the door closes.
 */
#include "factory/truck_producer.h"

#include "factory/factory_station.h"
#include "floor/cash_pile.h"
#include "floor/collectable_item.h"
#include "floor/money_rotate.h"
#include "floor/template_object_manager.h"
#include "platform/anim/animator.h"
#include "platform/physics/rigidbody.h"
#include "platform/reflect.h"
#include "platform/transform.h"
#include "platform/tween/tweens.h"
#include "platform/type_registry.h"
#include "platform/world.h"

ENGINE_REGISTER_COMPONENT(TruckProducer);

void TruckProducer::InitProperties() {
    Producer::InitProperties();
    SetProducerType(EProducerType::Truck);
    SetInputItemType(ECollectableItemType::Boxes);
    SetOutputItemType(ECollectableItemType::Money);
    WireArea(inputArea.get(), this, ECollectableItemType::Boxes);
    WireArea(outputArea.get(), this, ECollectableItemType::Money);
}

// Registration comes last because it may also call UpgradeProducer: the truck is raised to the
// level of the first listed parts station, or of the first packing table if there are no parts
// stations, unless it reaches its full level earlier.
void TruckProducer::Start() {
    DataCheck();
    InitProperties();
    RefreshInputAreaText();
    RegisterFactoryProducer(this, &ProducerManager::TruckProducersList);
}

void TruckProducer::Update() {
    CheckInput();
    ProductionStep();
}

void TruckProducer::SetDoorOpen(bool open) {
    if (engine::Animator* door = truckDoorAnimator.get()) door->SetBool("IsOpen", open);
}

void TruckProducer::CheckInput() {
    engine::GameObject* empty = inputEmptyParticle.get();
    if (NowInputAreaCount() > 0) {
        if (empty && empty->activeSelf()) empty->SetActive(false);
        engine::Ref<TruckProducer> self(this);
        Invoke([self] {
            if (TruckProducer* t = self.get()) t->ChangeInputStateTrue();
        }, waitTimeAtInputArea);
    } else {
        if (empty && !empty->activeSelf()) empty->SetActive(true);
        // Runs before ProductionStep in the same Update, so production stops at once. PassTime is
        // left as it is, and a half-run interval continues when boxes come again.
        hasInput_ = false;
    }
}

void TruckProducer::ProductionStep() {
    if (!hasInput_) return;
    // Repeated every frame with input, so a delayed close from an earlier box's routine is undone
    // in the next such frame.
    SetDoorOpen(true);
    SetPassTime(PassTime() + engine::Time::deltaTime());
    if (PassTime() < ProduceInterval()) return;
    // Subtracting keeps the excess: at 2.1 s with a 2 s interval, 0.1 s goes towards the next box.
    // At most one box is taken per frame.
    SetPassTime(PassTime() - ProduceInterval());
    SwallowOneBox();
    engine::Ref<TruckProducer> self(this);
    // With a 2 s interval, a splashInterval of 0.1 and three bundles, the calls fall due after
    // 2.0, 2.1 and 2.2 s.
    for (int i = 0; i < BundleCount(); ++i)
        Invoke([self] {
            if (TruckProducer* t = self.get()) t->ProduceOneBundleCash();
        }, ProduceInterval() + splashMoneyData.splashInterval * static_cast<float>(i));
}

void TruckProducer::SwallowOneBox() {
    ForInputTakeOut();
    auto& inputs = InputAreaItemList();
    if (inputs.empty()) return;
    engine::Ref<engine::GameObject> box = inputs.back();
    inputs.pop_back();
    boxesSwallowed_ += 1;
    engine::GameObject* go = box.get();
    // A box destroyed while listed is still removed and counted above; it only has no flight to
    // play.
    if (!go) return;
    // A box still flying in lands first, so its landing is counted before it is used up.
    engine::Tweens::Complete(go->transform());
    if (ExpressionInputCount() > 0) SetExpressionInputCount(ExpressionInputCount() - 1);
    StartRoutine(BoxIntoTruck(box, boxIntoTruckData.DoIntoTruck(go->transform())));
}

// Holds the box by Ref because it may be gone when the move ends. The input is counted after the
// flight, so boxes delivered meanwhile keep the door from closing.
engine::Routine TruckProducer::BoxIntoTruck(engine::Ref<engine::GameObject> box, engine::Tween move) {
    co_await move;
    if (engine::GameObject* go = box.get()) engine::Destroy(go);
    if (NowInputAreaCount() <= 0) {
        co_await engine::Seconds{1.0f};
        SetDoorOpen(false);
    }
}

void TruckProducer::ProduceOneBundleCash() {
    engine::GameObject* tpl = finalPart.get();
    if (!tpl) {
        engine::LogError(gameObject()->name() + ": no cash template (finalPart)");
        return;
    }
    CashPile* pile = cashPile.get();
    // Asked before anything is cloned, so a refused bundle creates no object.
    if (pile && !pile->MakeRoom()) {
        bundlesThrown_ += 1;  // a full pile took it in as worth
        return;
    }
    GameManager* gm = GameManager::Instance();
    ::TemplateObjectManager* holder = gm ? gm->TemplateObjectManager() : nullptr;
    engine::Transform* t = tpl->transform();
    engine::GameObject* cash =
        engine::Instantiate(tpl, t->position(), t->rotation(), holder ? holder->transform() : nullptr);
    if (!cash) return;
    const float bound = splashMoneyDataNew.initSpeedX;
    // The sideways speed is drawn anew for each bundle: with initSpeedX 2 and initSpeedY 5 it
    // leaves at 5 up and between -2 and 2 along world right.
    const float vx = engine::Random::Range(-bound, bound);
    if (auto* body = cash->GetComponent<engine::Rigidbody>())
        body->setVelocity(engine::Vector3::up() * splashMoneyDataNew.initSpeedY + engine::Vector3::right() * vx);
    // A template that already lands by itself keeps its one landing behaviour.
    if (!cash->GetComponent<MoneyRotate>()) cash->AddComponent<MoneyRotate>();
    if (auto* item = cash->GetComponent<CollectableItem>()) {
        CollectingArea* out = outputArea.get();
        item->SetCollectableItemType(out ? out->CollectableItemType() : ECollectableItemType::Money);
    } else {
        engine::LogError("零件缺少CollectableItem组件");
    }
    // The clone is switched on only after its velocity, landing behaviour and item kind are set;
    // the pile receives it already active.
    cash->SetActive(true);
    if (pile) pile->Receive(cash);
    if (engine::Animator* body = truckExpandAnimator.get()) body->SetTrigger("Do");
    bundlesThrown_ += 1;
}

void TruckProducer::Reflect(engine::Reflector& r) {
    Producer::Reflect(r);
    // The truck takes only bundleCount and splashInterval from here; launch speeds come from
    // splashMoneyDataNew.
    r.Field("splashMoneyData", splashMoneyData);
    r.Field("splashMoneyDataNew", splashMoneyDataNew);
    r.Field("boxIntoTruckData", boxIntoTruckData);
    r.Field("waitTimeAtInputArea", waitTimeAtInputArea);
    r.Field("inputEmptyParticle", inputEmptyParticle);
    r.Field("MoneyOrientation", MoneyOrientation);
    r.Field("truckExpandAnimator", truckExpandAnimator);
    r.Field("truckDoorAnimator", truckDoorAnimator);
    r.Field("cashPile", cashPile);
}
