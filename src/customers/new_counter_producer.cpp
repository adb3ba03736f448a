/*
 * Runs the pick-up counter: clean clothes come in, cash goes out. Start calls InitProperties to
 * set the item types and the bundle count, then joins the ProducerManager's list. StartGiveMoney
 * turns a payment into a number of bundles and starts a GiveMoney routine that releases them one
 * at a time; payments can overlap, each with its own routine.
 */
#include "customers/new_counter_producer.h"

#include <string>

#include "floor/cash_pile.h"
#include "floor/floor_money.h"
#include "floor/collectable_item.h"
#include "floor/game_manager.h"
#include "floor/gold_manager.h"
#include "floor/producer_manager.h"
#include "floor/template_object_manager.h"
#include "platform/log.h"
#include "platform/physics/rigidbody.h"
#include "platform/reflect.h"
#include "platform/transform.h"
#include "platform/type_registry.h"
#include "platform/world.h"

ENGINE_REGISTER_COMPONENT(NewCounterProducer);

void NewCounterProducer::Start() {
    DataCheck();
    InitProperties();
    GameManager* gm = GameManager::Instance();
    ::ProducerManager* roster = gm ? gm->ProducerManager() : nullptr;
    if (!roster) {
        engine::LogError("NewCounterProducer '" + gameObject()->name() + "': no ProducerManager to register with");
        return;
    }
    roster->NewCounterProducersList().push_back(this);
}

// The base runs first, so the types set here stand whatever it assigns.
void NewCounterProducer::InitProperties() {
    Producer::InitProperties();
    SetOutputItemType(ECollectableItemType::Money);
    SetProducerType(EProducerType::NewCounter);
    SetInputItemType(ECollectableItemType::CleanCloth);
    if (CollectingArea* in = inputArea.get()) {
        in->SetRootProducer(this);
        in->SetCollectableItemType(ECollectableItemType::CleanCloth);
    }
    if (CollectingArea* out = outputArea.get()) {
        out->SetRootProducer(this);
        out->SetCollectableItemType(ECollectableItemType::Money);
    }
    // Without a manager bundleMoneyCount keeps its value, 0 by default, and StartGiveMoney then
    // returns before starting anything.
    if (::GoldManager* gold = FloorMoney::Manager()) bundleMoneyCount = gold->BundleMoneyCount();
    else engine::LogError("NewCounterProducer '" + gameObject()->name() + "': no GoldManager, payments throw no cash");
}

engine::Vector3 NewCounterProducer::GetQuenePosition(int i) const {
    // With 5 entries -1 becomes 4, and at an interval of 1.5 the place is 6 units along +Z. The
    // index is not range-checked: an empty list leaves it at -1, one interval to the -Z side of
    // the start.
    if (i == -1) i = EntityCount() - 1;
    engine::Transform* start = counterQueueData.queueStartPoint.get();
    if (!start) {
        engine::LogError("NewCounterProducer '" + gameObject()->name() + "': no queueStartPoint, queueing at the counter");
        start = transform();
    }
    return start->position() + engine::Vector3(0, 0, 1) * (counterQueueData.queueInterval * static_cast<float>(i));
}

void NewCounterProducer::StartGiveMoney(int count) {
    // In 64 bits: a large count times the bundle count must not wrap.
    long long items = static_cast<long long>(count) * static_cast<long long>(bundleMoneyCount);
    // A count of 3 at 4 bundles each gives 12 items. A product of zero or less does not count as a
    // payment.
    if (items <= 0) return;
    ++paymentsBegun_;
    StartRoutine(GiveMoney(items));
}

engine::Routine NewCounterProducer::GiveMoney(long long items) {
    engine::GameObject* tpl = finalPart.get();
    if (!tpl) {
        engine::LogError("NewCounterProducer '" + gameObject()->name() + "': no cash template (finalPart)");
        co_return;
    }
    const engine::Vector3 position = tpl->transform()->position();
    const engine::Quaternion rotation = tpl->transform()->rotation();
    // The template can be destroyed during a wait below, so each round resolves it again through
    // this Ref.
    engine::Ref<engine::GameObject> templateRef(tpl);
    for (long long i = 0; i < items; ++i) {
        engine::GameObject* source = templateRef.get();
        if (!source) co_return;
        CashPile* pile = cashPile.get();
        // A full pile gets no object, but the round is still counted and waits the usual interval,
        // so a payment keeps its pace.
        if (pile && !pile->MakeRoom()) {
            ++cashThrown_;  // a full pile took it in as worth
            co_await engine::Seconds{splashMoneyData.splashInterval};
            continue;
        }
        GameManager* gm = GameManager::Instance();
        ::TemplateObjectManager* holder = gm ? gm->TemplateObjectManager() : nullptr;
        engine::GameObject* cash =
            engine::Instantiate(source, position, rotation, holder ? holder->transform() : nullptr);
        // Both offsets are drawn even when a pile receives the bundle; only the loose throw uses
        // them.
        float x = splashMoneyData.GetRandomOffsetX();
        float z = splashMoneyData.GetRandomOffsetZ();
        if (cash) {
            cash->SetActive(true);
            if (auto* item = cash->GetComponent<CollectableItem>()) item->SetCollectableItemType(ECollectableItemType::Money);
            if (pile) pile->Receive(cash);
            else if (auto* body = cash->GetComponent<engine::Rigidbody>())
                body->setVelocity(body->velocity() + engine::Vector3::right() * x + engine::Vector3::back() * z);
            ++cashThrown_;
        }
        co_await engine::Seconds{splashMoneyData.splashInterval};
    }
}

// bundleMoneyCount is left out because InitProperties sets it.
void NewCounterProducer::Reflect(engine::Reflector& r) {
    Producer::Reflect(r);
    r.Field("splashMoneyData", splashMoneyData);
    r.Field("counterQueueData", counterQueueData);
    r.Field("cashPile", cashPile);
}
