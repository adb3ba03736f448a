/*
 * Drives one customer from the drop-off queue to a pick-up queue and away. Start joins the first
 * queue and walks to its place; Update notices an arrival and, at rank 0, starts the put-down
 * routine the first time and the pick-up routine the second. PutDownDirtyClothes ends by leaving
 * the first queue and choosing a new counter, GetCleanClothes by paying and leaving. Those behind
 * are moved up through MoveOn or MoveOnNew, so queueRank_ must stay in step with the queue lists.
 * clothesCount remembers how many bundles were brought, while onHandCount follows the hands.
 */
#include "customers/customer.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "customers/counter.h"
#include "customers/counter_producer.h"
#include "customers/customer_producer.h"
#include "customers/new_counter_producer.h"
#include "floor/game_manager.h"
#include "floor/producer_manager.h"
#include "floor/template_object_manager.h"
#include "platform/log.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/reflect.h"
#include "platform/render/mesh_renderer.h"
#include "platform/transform.h"
#include "platform/tween/tweens.h"
#include "platform/type_registry.h"
#include "platform/world.h"
#include "player/universal_animator.h"

ENGINE_REGISTER_COMPONENT(Customer);

namespace {

void SetLayerTree(engine::GameObject* go, int layer) {
    go->setLayer(layer);
    for (engine::Transform* child : go->transform()->children()) SetLayerTree(child->gameObject(), layer);
}

engine::Transform* LooseHolder() {
    GameManager* gm = GameManager::Instance();
    ::TemplateObjectManager* holder = gm ? gm->TemplateObjectManager() : nullptr;
    return holder ? holder->transform() : nullptr;
}

}  // namespace

// ---- set-up and arrival

void Customer::Start() {
    navAgent_ = GetComponent<engine::NavMeshAgent>();
    if (!navAgent_) engine::LogError("未找到导航组件");
    universalAnimator_ = GetComponent<UniversalAnimator>();
    if (!universalAnimator_) engine::LogError("未找到动画控制组件");

    // Our bodies are built of primitives: the first mesh found stands for the body.
    if (auto* body = GetComponentInChildren<engine::MeshRenderer>(true)) hideGo = body->gameObject();
    else engine::LogError("未找到要隐藏的层");

    if (!collectableItemParent) {
        if (engine::Transform* anchor = transform()->Find("CollectableItemsParent")) collectableItemParent = anchor;
        else engine::LogError("未找到手上物品父节点");
    }

    Counter* counter = targetCounter.get();
    if (!counter) {
        engine::LogError("Customer '" + gameObject()->name() + "': no targetCounter to queue at");
        return;
    }
    // The rank is the count before this customer is added: with 2 already queued it gets 2 and the
    // count becomes 3. It has to be set before GoToDropOffPlace computes the place from it.
    queueRank_ = counter->EntityCount;
    counter->CustomerList().push_back(this);
    counter->EntityCount += 1;
    GoToDropOffPlace();
    SetCarryAnimation(true);
}

void Customer::Update() {
    engine::NavMeshAgent* agent = navAgent_.get();
    if (walkRetryIn_ >= 0) RetryWalk();
    // A walk still waiting for its retry has no accepted destination, so its remaining distance
    // must not be taken for an arrival.
    if (!agent || !agent->enabled() || walkRetryIn_ >= 0) return;
    if (!engine::Mathf::Approximately(agent->remainingDistance(), 0.0f)) return;

    SetWalkSpeed(0.0f);
    // Switching the agent off makes the enabled test above fail from the next frame on, so an
    // arrival is handled once until NavToPosition switches it on again.
    agent->setEnabled(false);
    // World -Z points up the drop-off queue towards its front, since places run along +Z.
    transform()->setForward(engine::Vector3::back());
    if (queueRank_ != 0) return;
    // The flags are set before the routines start and are not cleared afterwards, so the last
    // arrival, at the spawner after Leave, starts nothing.
    if (!hasPutDownDirtyClothes_) {
        hasPutDownDirtyClothes_ = true;
        putDownRoutine_ = StartRoutine(PutDownDirtyClothes());
    } else if (!hasGetCleanClothes_) {
        hasGetCleanClothes_ = true;
        pickUpRoutine_ = StartRoutine(GetCleanClothes());
    }
}

// ---- walking

void Customer::NavToPosition(const engine::Vector3& position) {
    engine::NavMeshAgent* agent = navAgent_.get();
    if (!agent) return;
    agent->setEnabled(true);
    walkTarget_ = position;
    walkRetryIn_ = -1.0f;
    if (!agent->SetDestination(position)) {
        engine::LogError(fmt::format("Customer '{}': cannot walk to ({:.2f}, {:.2f}, {:.2f}); trying again",
                                     gameObject()->name(), position.x, position.y, position.z));
        walkRetryIn_ = kWalkRetrySeconds;
    }
    SetWalkSpeed(1.0f);
}

void Customer::RetryWalk() {
    walkRetryIn_ -= engine::Time::deltaTime();
    if (walkRetryIn_ >= 0) return;
    engine::NavMeshAgent* agent = navAgent_.get();
    if (!agent) return;
    agent->setEnabled(true);
    // The negative value ends the retries and lets Update watch for the arrival; a refusal starts
    // the full wait again.
    walkRetryIn_ = agent->SetDestination(walkTarget_) ? -1.0f : kWalkRetrySeconds;
}

engine::Vector3 Customer::DropOffPlace() const {
    Counter* counter = targetCounter.get();
    if (!counter) return transform()->position();
    engine::Transform* start = counter->QueueStartPoint();
    engine::Vector3 origin = start ? start->position() : counter->transform()->position();
    // The same sum as Counter::GetQueuePosition, so the two must change together: start z 1,
    // interval 2 and rank 3 give z 7.
    return origin + engine::Vector3(0, 0, 1) * (static_cast<float>(queueRank_) * counter->QueueInterval());
}

void Customer::GoToDropOffPlace() {
    engine::LogInfo("顾客开始导航到柜台前");
    NavToPosition(DropOffPlace());
}

void Customer::MoveOn() {
    queueRank_ -= 1;
    GoToDropOffPlace();
}

void Customer::MoveOnNew() {
    queueRank_ -= 1;
    NewCounterProducer* counter = targetNewCounter.get();
    if (!counter) return;
    NavToPosition(counter->GetQuenePosition(queueRank_));
    // The exact opposite of the hiding test in ChooseNewCounter: with a maximum of 4, a customer
    // moving from rank 4 to 3 is shown.
    if (queueRank_ <= counter->GetCounterQueueData().maxInQueueCount - 1) Show();
}

// ---- dropping off

engine::Routine Customer::PutDownDirtyClothes() {
    const float interval = putMotionData.timeInterval;
    float passTime = 0.0f;
    while (onHandCount > 0) {
        // Looked up on each pass because the counter or its producer may vanish during a wait.
        Counter* counter = targetCounter.get();
        CounterProducer* producer = counter ? counter->CounterProducer() : nullptr;
        if (!producer) co_return;
        if (producer->ExpressionOutputCount() >= producer->MaxOutputAreaCount()) {
            co_await engine::NextFrame{};  // a full counter: the wait does not count towards the interval
            continue;
        }
        if (passTime < interval) {
            co_await engine::NextFrame{};
            passTime += engine::Time::deltaTime();
            continue;
        }
        // Subtracting keeps the surplus: with an interval of 0.5 and 1.2 seconds passed, two items
        // go in this frame and 0.2 carries over, if the counter has room and the hands hold
        // enough.
        passTime -= interval;
        PutDownOne();
    }
    // This customer is at the front, so the call removes it and moves only those behind;
    // ChooseNewCounter can then give it a rank in another queue.
    if (Counter* counter = targetCounter.get()) counter->TurnCustomerToNewCounter();
    ChooseNewCounter();
    SetCarryAnimation(false);
}

void Customer::PutDownOne() {
    Counter* counter = targetCounter.get();
    CounterProducer* producer = counter->CounterProducer();
    // Lowered even if there is no item to hand over, or the loop in PutDownDirtyClothes would not
    // end. The caller has already checked counter and producer.
    onHandCount -= 1;
    if (itemsOnHandsList_.empty()) return;
    engine::Ref<engine::GameObject> ref = itemsOnHandsList_.back();
    itemsOnHandsList_.pop_back();
    engine::GameObject* item = ref.get();
    if (!item) return;  // destroyed in the hands by someone else: nothing to hand over
    // Reserves the place now, so the caller's capacity test counts this item while it still flies.
    producer->AddOutPut(item);
    counter->DirtyClothesList().push_back(ref);
    engine::Transform* tf = item->transform();
    tf->SetParent(LooseHolder(), true);
    engine::Ref<CounterProducer> target(producer);
    // The landing is counted only when the flight completes, and by then the producer may be gone,
    // hence the reference.
    putMotionData.StartDo(tf, producer->GetEndOutputPosition()).OnComplete([target] {
        if (CounterProducer* p = target.get()) p->ForOutputTakeIn();
    });
    engine::Tweens::Rotate(tf, engine::Quaternion::identity(), putMotionData.timeInterval).SetEase(putMotionData.ease);
}

void Customer::ChooseNewCounter() {
    engine::LogInfo("<color=magenta>-Debug- 顾客寻找新柜台</color>");
    GameManager* gm = GameManager::Instance();
    ::ProducerManager* roster = gm ? gm->ProducerManager() : nullptr;
    NewCounterProducer* chosen = nullptr;
    int fewest = 999999;
    if (roster)
        for (auto& ref : roster->NewCounterProducersList()) {
            NewCounterProducer* c = ref.get();
            // Strictly fewer, so the first listed wins a tie: counts of 3, 2 and 2 choose the
            // second counter and give rank 2.
            if (c && c->EntityCount() < fewest) {
                fewest = c->EntityCount();
                chosen = c;
            }
        }
    if (!chosen) {
        engine::LogError("未找到目标柜台");
        // With -1 the customer does not pass Update's test for the front place.
        queueRank_ = -1;
        return;
    }
    queueRank_ = fewest;
    targetNewCounter = chosen;
    // gm is not null here, since the chosen counter came from its roster.
    if (::CustomerProducer* spawner = gm->CustomerProducer()) spawner->SwitchCustomerPick(this);
    chosen->CustomersList().push_back(this);
    NavToPosition(chosen->GetQuenePosition(-1));
    if (queueRank_ >= chosen->GetCounterQueueData().maxInQueueCount) ScheduleHide();
}

// ---- picking up

engine::Routine Customer::GetCleanClothes() {
    if (engine::GameObject* display = clothCountUI.clothesCountCanvas.get()) display->SetActive(true);
    RefreshCountText();
    const float interval = pickMotionData.timeInterval;
    float passTime = 0.0f;
    // The put-down loop ran onHandCount down to 0, so this counts up again to the number of
    // bundles brought.
    while (onHandCount < clothesCount) {
        NewCounterProducer* counter = targetNewCounter.get();
        if (!counter) co_return;
        auto& inputs = counter->InputAreaItemList();
        if (counter->NowInputAreaCount() <= 0 || inputs.empty()) {
            co_await engine::NextFrame{};  // nothing to take: the wait does not count towards the interval
            continue;
        }
        if (passTime < interval) {
            co_await engine::NextFrame{};
            passTime += engine::Time::deltaTime();
            continue;
        }
        passTime -= interval;
        engine::Ref<engine::GameObject> ref = inputs.back();
        inputs.pop_back();
        counter->ForInputTakeOut();
        // A destroyed bundle leaves the counter's list but does not raise onHandCount, so the
        // customer waits for another.
        if (engine::GameObject* item = ref.get()) {
            AddCleanClothesToHands(item);
            SetCarryAnimation(true);
        }
        RefreshCountText();
    }
    if (engine::GameObject* display = clothCountUI.clothesCountCanvas.get()) display->SetActive(false);
    Pay();
    Leave();
}

void Customer::RefreshCountText() {
    if (engine::TextMesh* text = clothCountUI.text.get()) text->text = std::to_string(clothesCount - onHandCount);
}

void Customer::Pay() {
    if (NewCounterProducer* counter = targetNewCounter.get()) counter->StartGiveMoney(clothesCount);
}

void Customer::Leave() {
    GameManager* gm = GameManager::Instance();
    ::CustomerProducer* spawner = gm ? gm->CustomerProducer() : nullptr;
    if (spawner) NavToPosition(spawner->transform()->position());
    if (spawner) spawner->SendAwayOneCustomer(this);
    NewCounterProducer* counter = targetNewCounter.get();
    if (!counter) return;
    auto& list = counter->CustomersList();
    // Removed first, so the loop below lowers only the ranks of others. They all stand behind, as
    // pick-up starts only at rank 0.
    list.erase(std::remove_if(list.begin(), list.end(), [this](const engine::Ref<Customer>& c) { return c.get() == this; }),
               list.end());
    std::vector<engine::Ref<Customer>> rest = list;
    for (auto& ref : rest)
        if (Customer* c = ref.get()) c->MoveOnNew();
}

// ---- hands

engine::Vector3 Customer::StackPosition(size_t count) const {
    // The count includes the new item: with an interval of 0.2 the first lies at 0 and the third
    // at 0.4.
    if (count <= 1) return engine::Vector3::zero();
    return engine::Vector3::up() * (clothInterval * static_cast<float>(count - 1));
}

void Customer::AddDirtyClothesToHands(engine::GameObject* item) {
    if (!item) return;
    engine::Transform* tf = item->transform();
    tf->SetParent(collectableItemParent.get(), true);
    itemsOnHandsList_.push_back(item);
    // Raised here but not for clean bundles, so it keeps the number to be collected and paid for.
    clothesCount += 1;
    onHandCount += 1;
    pickMotionData.StartDoLocal(tf, StackPosition(itemsOnHandsList_.size()));
}

void Customer::AddCleanClothesToHands(engine::GameObject* item) {
    if (!item) return;
    engine::Transform* tf = item->transform();
    tf->SetParent(collectableItemParent.get(), true);
    itemsOnHandsList_.push_back(item);
    onHandCount += 1;
    engine::Vector3 place = StackPosition(itemsOnHandsList_.size());
    // A bundle still flying into the counter lands first, its completion included.
    engine::Tweens::Complete(tf);
    pickMotionData.StartDoLocal(tf, place);
    engine::Tweens::LocalRotate(tf, engine::Quaternion::identity(), pickMotionData.jumpTime);
}

// ---- hiding

bool Customer::IsHidden() const {
    engine::GameObject* body = hideGo.get();
    return body && body->layer() == kHiddenLayer;
}

void Customer::Hide() {
    if (engine::GameObject* body = hideGo.get()) SetLayerTree(body, kHiddenLayer);
}

void Customer::Show() {
    if (engine::GameObject* body = hideGo.get()) SetLayerTree(body, kShownLayer);
    // Cancels a hide still waiting, which would otherwise make the customer vanish again after it
    // was shown.
    StopRoutine(hideRoutine);
}

void Customer::ScheduleHide() {
    // Keeps at most one hide pending, timed from the latest call.
    StopRoutine(hideRoutine);
    hideRoutine = StartRoutine(DelayedHide());
}

engine::Routine Customer::DelayedHide() {
    co_await engine::Seconds{kHideDelay};
    Hide();
}

// ---- animation

void Customer::SetWalkSpeed(float speed) {
    if (UniversalAnimator* a = universalAnimator_.get()) a->SetWalkSpeed(speed);
}

void Customer::SetCarryAnimation(bool isCarrying) {
    if (UniversalAnimator* a = universalAnimator_.get()) a->IsCarrying(isCarrying);
}

void Customer::Reflect(engine::Reflector& r) {
    r.Field("clothesCount", clothesCount);
    r.Field("collectableItemParent", collectableItemParent);
    r.Field("putMotionData", putMotionData);
    r.Field("pickMotionData", pickMotionData);
    r.Field("clothCountUI", clothCountUI);
    r.Field("onHandCount", onHandCount);
    r.Field("clothInterval", clothInterval);
    r.Field("targetCounter", targetCounter);
    r.Field("targetNewCounter", targetNewCounter);
    r.Field("hideGo", hideGo);
}
