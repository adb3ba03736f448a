/*
 * Runs a factory hand as a chain of routines, each of which starts the next and then ends.
 * PollingControl starts the output poll, a claim leads to the loading walk, that one starts the
 * input poll, and a reservation leads to the delivery, which calls PollingControl again. The
 * routines pass their work on through targetProducer, nowHandleType and targetUnloadProdecerType,
 * so targetProducer must be cleared between the two halves. The occupied flags on the producers
 * keep workers apart, and each walk has to release the one it holds before it forgets its target.
 */
#include "staff/worker.h"

#include <string>
#include <vector>

#include "factory/package_producer.h"
#include "factory/parts_producer.h"
#include "factory/truck_producer.h"
#include "floor/collectable_item.h"
#include "floor/collector.h"
#include "floor/game_manager.h"
#include "floor/producer_manager.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/transform.h"
#include "platform/type_registry.h"
#include "player/universal_animator.h"
#include "staff/worker_move.h"

// After the Collector beside it, whose capacity the first poll reads.
ENGINE_REGISTER_COMPONENT(Worker, 10);

namespace {

constexpr float kDefaultCollectErrorTime = 10.0f;

ProducerManager* Producers() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->ProducerManager() : nullptr;
}

// The first producer of `list`, in list order, that `usable` accepts.
template <class T, class Pred>
Producer* First(const std::vector<engine::Ref<T>>& list, Pred usable) {
    // List order decides, not distance, so workers prefer the same early producers and spread out
    // only through the occupied flags. Null references are passed over.
    for (const auto& ref : list)
        if (Producer* p = ref.get(); p && usable(*p)) return p;
    return nullptr;
}

}  // namespace

Collector* Worker::Collector() const { return collector_.get(); }
WorkerMove* Worker::WorkerMove() const { return workerMove_.get(); }

bool Worker::IsHandFull() const {
    const ::Collector* c = collector_.get();
    return c && c->IsHandFull();
}

// Without a collector the hand counts as empty, so the delivery loop, and JudgeError within it, is
// not entered and may use collector_ unchecked.
bool Worker::IsHandEmpty() const {
    const ::Collector* c = collector_.get();
    return !c || c->ItemsCountInHand() == 0;
}

void Worker::Awake() {
    collector_ = GetComponent<::Collector>();
    agent_ = GetComponent<engine::NavMeshAgent>();
    workerMove_ = GetComponent<::WorkerMove>();
    if (!collector_ || !agent_ || !workerMove_)
        engine::LogError(name() + ": Worker needs a Collector, a NavMeshAgent and a WorkerMove on its object");
}

void Worker::Start() {
    if (agent_ && workerMove_) agent_->setSpeed(workerMove_->MoveSpeed());
    if (collectErrorTime == 0.0f) collectErrorTime = kDefaultCollectErrorTime;
    PollingControl();
}

void Worker::SetWalkSpeed(float speed) {
    if (auto* animator = GetComponent<UniversalAnimator>()) animator->SetWalkSpeed(speed);
}

// Sets the animation from the real velocity each frame, so the 1.0 that GotoOutputTarget sets on
// sending the worker off lasts only until the next update.
void Worker::Update() {
    engine::NavMeshAgent* agent = agent_.get();
    if (!agent) return;
    // Standing when the velocity is within the engine's vector tolerance of zero.
    SetWalkSpeed(agent->velocity().magnitude() < 0.00001f ? 0.0f : 1.0f);
}

// The flag stays set from here to the end of the loading walk, so a second call in that time
// cannot start a rival poll.
void Worker::PollingControl() {
    if (HasBeganPollingOutut || !IsHandEmpty()) return;
    HasBeganPollingOutut = true;
    StartRoutine(PollingOutput());
}

// ---- output side

bool Worker::ClaimOutput(Producer* p, ECollectableItemType handle, EProducerType unloadTo) {
    // There is no suspension between the search that found p and this claim, so another worker's
    // routine cannot take the same output in between.
    if (!p) return false;
    p->hasOutputBeenOccupied = true;
    targetProducer = p;
    nowHandleType = handle;
    targetUnloadProdecerType = unloadTo;
    return true;
}

bool Worker::AskPackageOutput() {
    ProducerManager* producers = Producers();
    if (!producers) return false;
    // Boxes must already be lying there for a claim, unlike in AskPartsOutput; an empty producer
    // would hold the worker while another has boxes ready.
    Producer* p = First(producers->PackageProducersList(), [](const Producer& q) {
        return !q.OutputAreaItemList().empty() && !q.hasOutputBeenOccupied;
    });
    return ClaimOutput(p, ECollectableItemType::Boxes, EProducerType::Truck);
}

bool Worker::AskPartsOutput() {
    ProducerManager* producers = Producers();
    if (!producers) return false;
    // Claimed whether or not it has parts yet: the worker waits there for them.
    Producer* p = First(producers->PartsProducersList(), [](const Producer& q) { return !q.hasOutputBeenOccupied; });
    return ClaimOutput(p, ECollectableItemType::Parts, EProducerType::Package);
}

engine::Routine Worker::PollingOutput() {
    while (true) {
        // A target that is already set skips the search. Otherwise a round takes two frames:
        // packages in the first, parts in the second, then packages again.
        if (targetProducer || AskPackageOutput()) {
            JudgeOutputTarget();
            co_return;
        }
        co_await engine::NextFrame{};
        if (AskPartsOutput()) {
            JudgeOutputTarget();
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

void Worker::JudgeOutputTarget() {
    if (!targetProducer) {
        engine::LogError(gameObject()->name() + "丢失输出区目标");
        return;
    }
    StartRoutine(GotoOutputTarget());
}

engine::Routine Worker::GotoOutputTarget() {
    // Set before the walk begins, because the collector asks for it when it touches the output
    // area.
    isOnLoading_ = true;
    bool sent = false;
    while (!IsHandFull()) {
        Producer* target = targetProducer.get();
        if (!target) break;  // the station went away
        const auto& outputs = target->OutputAreaItemList();
        if (!outputs.empty()) {
            engine::GameObject* first = outputs.front().get();
            // The goal is the front item, not the area, and it is set again each second because
            // the front item changes as items are taken or made.
            if (agent_ && first) agent_->SetDestination(first->transform()->position());
            SetWalkSpeed(1.0f);
            sent = true;
            co_await engine::Seconds{1.0f};
            continue;
        }
        const EProducerType type = target->ProducerType();
        // With no boxes out and no parts in, nothing more will come soon, so the worker leaves
        // with what it has, even with an empty hand.
        if (type == EProducerType::Package && target->NowInputAreaCount() < 1) break;
        if (type != EProducerType::Part && type != EProducerType::Package) {
            co_await engine::Seconds{1.0f};
            continue;
        }
        // Stay for the next item: one production interval, and a second more once sent walking.
        co_await engine::Seconds{target->ProduceInterval()};
        if (sent) co_await engine::Seconds{1.0f};
    }
    // The claim is released while the target is still known. The target must then be null before
    // the input poll starts, since PollingInput takes a set target as the chosen delivery place.
    // The two kind fields stay, because they decide where the load goes.
    if (Producer* target = targetProducer.get()) target->hasOutputBeenOccupied = false;
    isOnLoading_ = false;
    targetProducer = nullptr;
    HasBeganPollingOutut = false;
    StartRoutine(PollingInput());
}

// ---- input side

bool Worker::AskPackageInput() {
    ProducerManager* producers = Producers();
    return producers && ReserveInput(producers->PackageProducersList());
}

bool Worker::AskTruckInput() {
    ProducerManager* producers = Producers();
    return producers && ReserveInput(producers->TruckProducersList());
}

// Input and output have separate flags, so one worker can deliver to a package producer while
// another takes its boxes.
template <class T>
bool Worker::ReserveInput(const std::vector<engine::Ref<T>>& list) {
    // Whether its input has room is not asked: the worker waits there.
    Producer* p = First(list, [](const Producer& q) { return !q.hasInputBeenOccupied; });
    if (!p) return false;
    p->hasInputBeenOccupied = true;
    targetProducer = p;
    return true;
}

engine::Routine Worker::PollingInput() {
    bool (Worker::*ask)() = nullptr;  // none: an ask that never succeeds
    if (targetUnloadProdecerType == EProducerType::Truck)
        ask = &Worker::AskTruckInput;
    else if (targetUnloadProdecerType == EProducerType::Package)
        ask = &Worker::AskPackageInput;
    while (true) {
        if (targetProducer) {
            JudgeInputTarget();
            co_return;
        }
        // The result is not needed: a success sets targetProducer, which the next pass finds one
        // frame later.
        if (ask) (this->*ask)();
        co_await engine::NextFrame{};
    }
}

void Worker::JudgeInputTarget() {
    if (!targetProducer) {
        engine::LogError(gameObject()->name() + "丢失输入区目标");
        return;
    }
    StartRoutine(GotoInputTarget());
}

// Stops at the first item that differs from the errand. If the errand is Parts and a box is found,
// the package producer is released, the errand becomes Boxes for a Truck, and a new input poll
// looks for one.
bool Worker::JudgeError() {
    for (const auto& go : collector_->CollectedItemList()) {
        const ECollectableItemType kind = ItemKindOf(go.get());
        if (kind == nowHandleType) continue;
        if (Producer* target = targetProducer.get()) target->hasInputBeenOccupied = false;
        targetProducer = nullptr;
        if (kind == ECollectableItemType::Parts) targetUnloadProdecerType = EProducerType::Package;
        if (kind == ECollectableItemType::Boxes) targetUnloadProdecerType = EProducerType::Truck;
        nowHandleType = kind;
        StartRoutine(PollingInput());
        return true;
    }
    return false;
}

engine::Routine Worker::GotoInputTarget() {
    int waitingCount = 0;
    if (Producer* target = targetProducer.get(); target && agent_)
        agent_->SetDestination(target->GetInputAreaPosition());
    // An empty hand skips the loop, so the reservation is released at once and the next output
    // poll begins.
    while (!IsHandEmpty()) {
        co_await engine::Seconds{1.0f};
        ++waitingCount;
        // The count includes the walk. With a limit of 10 the test first holds at 11, after eleven
        // one-second waits, and then counts from 0 again.
        if (waitingCount > collectErrorTime) {
            engine::LogInfo("<color=green>" + gameObject()->name() + std::to_string(collector_->ItemsCountInHand()) +
                            ", GotoInputTarget </color>");
            waitingCount = 0;
            // JudgeError has already started a new input poll, so this routine must end, or two
            // would steer the same worker.
            if (JudgeError()) co_return;
        }
    }
    if (Producer* target = targetProducer.get()) target->hasInputBeenOccupied = false;
    targetProducer = nullptr;
    targetUnloadProdecerType = EProducerType::_NULL;
    // Called last, with the hand empty and the target cleared; a target left set would be taken by
    // the output poll as its own.
    PollingControl();
}

// Only the setting is listed; the errand fields are run-time state that the routines fill.
void Worker::Reflect(engine::Reflector& r) { r.Field("collectErrorTime", collectErrorTime); }
