/*
 * Lets customers in at random intervals and tracks them until they are destroyed. Update runs the
 * clock and asks ChooseCounter for a counter with room; CreateOneCustomer copies a template, and
 * LateSetUp finishes the copy a frame later, ending in GiveClothes, which raises the promised item
 * count that ChooseCounter reads. SwitchCustomerPick and then SendAwayOneCustomer, called once per
 * customer in that order, move it from customerEntityList to customerPickList and on to the dying_
 * count, so LiveCustomerCount includes it at each stage.
 */
#include "customers/customer_producer.h"

#include <algorithm>
#include <string>

#include "customers/counter.h"
#include "customers/counter_manager.h"
#include "customers/counter_producer.h"
#include "customers/customer.h"
#include "floor/game_manager.h"
#include "floor/template_object_manager.h"
#include "platform/log.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/reflect.h"
#include "platform/transform.h"
#include "platform/type_registry.h"
#include "platform/ui/text_mesh.h"
#include "platform/world.h"

ENGINE_REGISTER_COMPONENT(CustomerProducer);
GAME_MANAGER_ROOM_SLOT(CustomerProducer);

namespace {

// Drops each entry that resolves to go, duplicates included, and keeps the rest in order.
void RemoveObject(std::vector<engine::Ref<engine::GameObject>>& list, const engine::GameObject* go) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [go](const engine::Ref<engine::GameObject>& r) { return r.get() == go; }),
               list.end());
}

CounterProducer* ProducerOf(const engine::Ref<Counter>& counter) {
    Counter* c = counter.get();
    return c ? c->CounterProducer() : nullptr;
}

}  // namespace

// Takes the total from the CounterManager, not from the arrayMaxCount setting; 0 without a
// manager.
int CustomerProducer::ArrayMaxCount() const {
    GameManager* gm = GameManager::Instance();
    ::CounterManager* manager = gm ? gm->CounterManager() : nullptr;
    return manager ? manager->TotalArrayPositionCount : 0;
}

// The spawn position is read once, so moving the point later has no effect. The first interval is
// drawn here too, so the first customer also waits.
void CustomerProducer::Start() {
    CustomerListCount = static_cast<int>(customerModelList.size());
    if (engine::Transform* point = customerProdecerData.InstantiatePoint()) InstantiatePosition = point->position();
    else {
        engine::LogError("CustomerProducer '" + gameObject()->name() + "': no instantiatePoint, customers appear here");
        InstantiatePosition = transform()->position();
    }
    ProduceInterval = customerProdecerData.GetRandomProdeceInterval();

    // A template that fails these checks is only reported: it stays in the list and can still be
    // drawn, so later steps test for the components again.
    for (auto& ref : customerModelList) {
        engine::GameObject* model = ref.get();
        if (!model) continue;
        if (!model->GetComponent<Customer>()) engine::LogError(model->name() + "缺少顾客脚本");
        if (!model->GetComponent<engine::NavMeshAgent>()) engine::LogError(model->name() + "缺少导航组件");
    }

    GameManager* gm = GameManager::Instance();
    if (gm && gm->checkBox.useDifferentCloth) carryClothesData.SwitchClothMaterial_DEBUG(gm->checkBox.newDirtyMaterial);
}

// Counts references that still resolve, so a customer destroyed elsewhere drops out by itself.
// With 3 on the drop-off list, 2 on the pick-up list and 1 awaiting destruction, the result is 6.
int CustomerProducer::LiveCustomerCount() const {
    auto alive = [](const std::vector<engine::Ref<engine::GameObject>>& list) {
        return static_cast<int>(std::count_if(list.begin(), list.end(), [](const auto& r) { return r.get(); }));
    };
    return alive(customerEntityList) + alive(customerPickList) + dying_;
}

Counter* CustomerProducer::ChooseCounter() const {
    Counter* best = nullptr;
    int bestRoom = 0;
    auto consider = [&](Counter* c, bool mustBeActive) {
        CounterProducer* p = c ? c->CounterProducer() : nullptr;
        if (!p || (mustBeActive && !c->gameObject()->activeInHierarchy())) return;
        // bestRoom starts at 0 and the comparison is strict, so a full counter is never chosen and
        // a tie keeps the earlier one. With capacity 10, promises of 7 and 4 leave room 3 and 6,
        // and the second wins.
        if (int room = p->MaxOutputAreaCount() - p->PredictOutputCount(); room > bestRoom) {
            best = c;
            bestRoom = room;
        }
    };
    // targetCounter is considered even while inactive; the further counters must be active in the
    // hierarchy.
    consider(targetCounter.get(), false);
    for (const auto& ref : moreCounters) consider(ref.get(), true);
    return best;
}

void CustomerProducer::Update() {
    // The clock also runs while a check below holds customers back, so once that clears, one can
    // come in the same frame if the interval has already passed.
    PassTime += engine::Time::deltaTime();
    Counter* counter = ChooseCounter();
    if (!counter) return;  // no counter with room to send anyone to
    if (maxCustomerCount > 0 && LiveCustomerCount() >= maxCustomerCount) return;
    if (PassTime < ProduceInterval) return;
    // Set to zero, not lowered by the interval: surplus time is dropped, so a long closure is not
    // followed by a burst.
    PassTime = 0.0f;
    CustomerEntityCount += 1;
    CreateOneCustomer(counter);
    ProduceInterval = customerProdecerData.GetRandomProdeceInterval();
}

void CustomerProducer::CreateOneCustomer(Counter* counter) {
    if (CustomerListCount <= 0) {
        engine::LogError("缺少要生成的客人");
        return;
    }
    int index = engine::Random::Range(0, CustomerListCount);
    finalPart = index < static_cast<int>(customerModelList.size()) ? customerModelList[index].get() : nullptr;
    engine::GameObject* model = finalPart.get();
    if (!model) {
        engine::LogError("缺少要生成的客人");
        return;
    }
    engine::GameObject* copy = engine::Instantiate(model, InstantiatePosition, engine::Quaternion::Euler(0, 180, 0));
    if (!copy) return;
    customerEntityList.push_back(copy);
    copy->setTag("Customer");
    Customer* customer = copy->GetComponent<Customer>();
    if (customer) customer->targetCounter = counter;
    // Templates wait inactive in the scene; the copy is the one that walks.
    copy->SetActive(true);
    if (customer) StartRoutine(LateSetUp(customer));
}

// Takes a Ref because the customer may be destroyed during the one-frame wait; a raw pointer would
// then dangle.
engine::Routine CustomerProducer::LateSetUp(engine::Ref<Customer> ref) {
    co_await engine::NextFrame{};
    Customer* customer = ref.get();
    if (!customer) co_return;
    if (useSamePutDownData) customer->putMotionData = samePutMotionData;
    if (useSamePickUpData) customer->pickMotionData = samePickUpData;
    if (useSameNavSpeed)
        if (engine::NavMeshAgent* agent = customer->GetComponent<engine::NavMeshAgent>()) {
            agent->setSpeed(SameNavData.sameNavSpeed);
            agent->setAcceleration(SameNavData.sameNavAcc);
        }
    if (engine::GameObject* tpl = clothUI.get()) {
        engine::Transform* t = tpl->transform();
        if (engine::GameObject* display = engine::Instantiate(tpl, t->position(), t->rotation())) {
            display->transform()->SetParent(customer->transform(), true);
            customer->clothCountUI.clothesCountCanvas = display;
            customer->clothCountUI.text = display->GetComponentInChildren<engine::TextMesh>(true);
            display->SetActive(false);
        }
    }
    customer->SetClothInterval(carryClothesData.clothInterval);
    GiveClothes(customer);
}

void CustomerProducer::GiveClothes(Customer* customer) {
    int n = carryClothesData.GetRandomCarryCount();
    if (n <= 0) return;
    CounterProducer* producer = ProducerOf(customer->targetCounter);
    engine::GameObject* model = carryClothesData.ClothModel();
    if (!model || !producer) {
        engine::LogError("CustomerProducer '" + gameObject()->name() + "': no cloth template or counter, the customer brings nothing");
        return;
    }
    GameManager* gm = GameManager::Instance();
    ::TemplateObjectManager* holder = gm ? gm->TemplateObjectManager() : nullptr;
    engine::Transform* t = model->transform();
    int given = 0;
    // Each bundle raises the promise at once, so the loop sees its own effect: with capacity 10,
    // promise 8 and n = 4, it stops after 2. The test follows the body, so a counter already at 10
    // still gets one and goes to 11; its room is then -1 and ChooseCounter passes it over.
    do {
        engine::GameObject* cloth =
            engine::Instantiate(model, t->position(), t->rotation(), holder ? holder->transform() : nullptr);
        if (!cloth) break;
        cloth->SetActive(true);
        customer->AddDirtyClothesToHands(cloth);
        producer->SetPredictOutputCount(producer->PredictOutputCount() + 1);
        ++given;
    } while (given < n && producer->PredictOutputCount() < producer->MaxOutputAreaCount());
}

void CustomerProducer::SwitchCustomerPick(Customer* customer) {
    if (!customer) return;
    CustomerEntityCount -= 1;
    CustomerPickCount += 1;
    customerPickList.push_back(customer->gameObject());
    RemoveObject(customerEntityList, customer->gameObject());
}

void CustomerProducer::SendAwayOneCustomer(Customer* customer) {
    if (!customer) return;
    CustomerPickCount -= 1;
    RemoveObject(customerPickList, customer->gameObject());
    // dying_ rises as the list entry goes, so the customer still counts against maxCustomerCount
    // during the delay.
    ++dying_;
    StartRoutine(DestroyLater(customer->gameObject()));
}

engine::Routine CustomerProducer::DestroyLater(engine::Ref<engine::GameObject> customer) {
    co_await engine::Seconds{destroyCustomerTime};
    // The count falls even if the object has already gone, or it would hold a place under
    // maxCustomerCount for good; served_ grows only when this routine does the destroying.
    --dying_;
    if (engine::GameObject* go = customer.get()) {
        engine::Destroy(go);
        ++served_;
    }
}

void CustomerProducer::Reflect(engine::Reflector& r) {
    r.Field("customerModelList", customerModelList);
    r.Field("customerProdecerData", customerProdecerData);
    r.Field("carryClothesData", carryClothesData);
    r.Field("targetCounter", targetCounter);
    r.Field("useSamePutDownData", useSamePutDownData);
    r.Field("samePutMotionData", samePutMotionData);
    r.Field("useSamePickUpData", useSamePickUpData);
    r.Field("samePickUpData", samePickUpData);
    r.Field("useSameNavSpeed", useSameNavSpeed);
    r.Field("SameNavData", SameNavData);
    r.Field("destroyCustomerTime", destroyCustomerTime);
    r.Field("clothUI", clothUI);
    r.Field("arrayMaxCount", arrayMaxCount);
    r.Field("moreCounters", moreCounters);
    r.Field("maxCustomerCount", maxCustomerCount);
}
