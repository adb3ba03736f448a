/*
 * Runs a staff helper as a cycle of coroutines: poll for a station with output, walk there and
 * load, poll for a station that takes the load, walk there and unload, then start again. Dirty
 * cloth goes from counters to washing machines, clean cloth from washing machines to the new
 * counters. The phases hand over through targetProducer, nowHandleType and
 * targetUnloadProdecerType, so each must leave these right before it starts the next. Occupied
 * flags on the producers keep helpers from choosing a station another has claimed.
 */
#include "staff/helper.h"

#include <vector>

#include "customers/counter_producer.h"
#include "customers/new_counter_producer.h"
#include "floor/collectable_item.h"
#include "floor/collecting_area.h"
#include "floor/collector.h"
#include "floor/game_manager.h"
#include "floor/producer.h"
#include "floor/producer_manager.h"
#include "floor/washing_machine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/math.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/box_collider.h"
#include "platform/type_registry.h"
#include "player/universal_animator.h"
#include "staff/worker_move.h"

// After the Collector beside it, whose capacity the first poll reads.
ENGINE_REGISTER_COMPONENT(Helper, 10);

namespace {

// The input search's starting best: a machine counting this many or more is never taken.
constexpr int kNoMachineCount = 999999;

// Null without a GameManager; the Ask methods then report no work and the polls try again later.
ProducerManager* Producers() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->ProducerManager() : nullptr;
}

// The first producer of `list` (in list order) with output to take and no claim on it.
template <class T>
Producer* FirstUnclaimedOutput(const std::vector<engine::Ref<T>>& list) {
    for (const auto& ref : list) {
        Producer* p = ref.get();
        if (p && !p->OutputAreaItemList().empty() && !p->hasOutputBeenOccupied) return p;
    }
    return nullptr;
}

}  // namespace

Producer* Helper::TargetProducer() const { return targetProducer.get(); }
Collector* Helper::Collector() const { return collector_.get(); }
WorkerMove* Helper::WorkerMove() const { return workerMove_.get(); }
engine::NavMeshAgent* Helper::Agent() const { return agent_.get(); }

bool Helper::IsHandFull() const {
    const ::Collector* c = collector_.get();
    return c && c->ItemsCountInHand() >= c->MaxCountInHand();
}

// Without a Collector the hand counts as empty, so code reached only with a filled hand can use
// collector_ unchecked.
bool Helper::IsHandEmpty() const {
    const ::Collector* c = collector_.get();
    return !c || c->ItemsCountInHand() == 0;
}

void Helper::Awake() {
    collector_ = GetComponent<::Collector>();
    agent_ = GetComponent<engine::NavMeshAgent>();
    workerMove_ = GetComponent<::WorkerMove>();
    // A missing part is only logged, so Start, Update and both walks still test agent_ before
    // using it.
    if (!collector_ || !agent_ || !workerMove_)
        engine::LogError(name() + ": Helper needs a Collector, a NavMeshAgent and a WorkerMove on its object");
}

void Helper::Start() {
    if (agent_ && workerMove_) agent_->setSpeed(workerMove_->MoveSpeed());
    PollingControl();
}

void Helper::Update() {
    engine::NavMeshAgent* agent = agent_.get();
    auto* animator = GetComponent<UniversalAnimator>();
    if (!agent || !animator) return;
    // The animator gets just 0 or 1, standing or walking, whatever the real speed.
    animator->SetWalkSpeed(engine::Mathf::Approximately(agent->velocity().magnitude(), 0.0f) ? 0.0f : 1.0f);
}

// Picks the phase from the hand. Items in hand stop whatever runs and go to the input poll; an
// empty hand starts the output poll. HasBeganPollingOutut bars a second output poll until the
// loading walk, the hand correction or Interrupt clears it.
void Helper::PollingControl() {
    if (isOriginHelper || HasBeganPollingOutut) return;
    if (!IsHandEmpty()) {
        StopAllRoutines();
        StartRoutine(PollingInput());
        return;
    }
    HasBeganPollingOutut = true;
    StartRoutine(PollingOutput());
}

void Helper::Interrupt() {
    StopAllRoutines();
    // Must be cleared before PollingControl, which returns at once while it is set.
    HasBeganPollingOutut = false;
    if (Producer* target = targetProducer.get()) target->hasInputBeenOccupied = false;
    targetProducer = nullptr;
    PollingControl();
}

// ---- output side

void Helper::ClaimOutput(Producer* p, ECollectableItemType handled, EProducerType deliverTo) {
    // Set in the same step as the search, with no co_await between, so two helpers cannot pick the
    // same output.
    p->hasOutputBeenOccupied = true;
    targetProducer = p;
    nowHandleType = handled;
    targetUnloadProdecerType = deliverTo;
}

bool Helper::AskWashingMachineOutput() {
    ProducerManager* producers = Producers();
    Producer* p = producers ? FirstUnclaimedOutput(producers->WashingMachinesList()) : nullptr;
    if (p) ClaimOutput(p, ECollectableItemType::CleanCloth, EProducerType::NewCounter);
    return p != nullptr;
}

bool Helper::AskCounterOutput() {
    ProducerManager* producers = Producers();
    Producer* p = producers ? FirstUnclaimedOutput(producers->CounterProducersList()) : nullptr;
    if (p) ClaimOutput(p, ECollectableItemType::DirtyCloth, EProducerType::Washing);
    return p != nullptr;
}

// Asks washing machines and counters on alternate frames: machines on frame 1, counters on frame
// 2, machines again on frame 3.
engine::Routine Helper::PollingOutput() {
    while (true) {
        // Step A: clean clothes first, or straighten out a hand that is not empty.
        if (targetProducer) {
            JudgeOutputTarger();
            co_return;
        }
        if (IsHandEmpty()) {
            if (AskWashingMachineOutput()) {
                JudgeOutputTarger();
                co_return;
            }
        } else {
            for (const auto& go : collector_->CollectedItemList()) {
                if (ItemKindOf(go.get()) != ECollectableItemType::DirtyCloth) {
                    engine::LogError("助手AI遇到未知错误");
                    co_return;
                }
            }
            // Dirty items that reached the hand during polling need no loading walk: the
            // destination is set here and delivery starts directly.
            HasBeganPollingOutut = false;
            nowHandleType = ECollectableItemType::DirtyCloth;
            targetUnloadProdecerType = EProducerType::Washing;
            engine::LogInfo("<color=red>-Debug- 经过非空手纠错后重新轮询输入</color>");
            StartRoutine(PollingInput());
            co_return;
        }
        co_await engine::NextFrame{};

        // Step B: dirty clothes.
        if (AskCounterOutput()) {
            JudgeOutputTarger();
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

void Helper::GoToTarget(engine::Routine (Helper::*walk)(), const char* lostTarget) {
    if (!targetProducer) {
        engine::LogError(gameObject()->name() + lostTarget);
        return;
    }
    StartRoutine((this->*walk)());
}

void Helper::JudgeOutputTarger() { GoToTarget(&Helper::GotoOutputTarger, "丢失输出区目标"); }

// Repeats the collector's collider check for a helper already standing in the area whose transfer
// is not running. A running transfer is left alone.
void Helper::NudgeCollector(CollectingArea* area, bool loading) {
    ::Collector* c = collector_.get();
    if (!c || !area || !area->BoxCollider() || !c->IsInside(area)) return;
    const bool running = loading ? c->loadRoutine().IsRunning() : c->unloadRoutine.IsRunning();
    if (!running) c->JudgeCollider(*area->BoxCollider());
}

// Checks once a second until the hand is full, the target is gone or its output has run dry. A
// washing machine with no output ends the wait at once, even with a half-filled hand; a counter
// must also have a NowOutputAreaCount of 0.
engine::Routine Helper::GotoOutputTarger() {
    isOnLoading_ = true;
    while (!IsHandFull()) {
        Producer* target = targetProducer.get();
        if (!target) break;  // the station went away
        if (!target->OutputAreaItemList().empty()) {
            if (agent_) agent_->SetDestination(target->GetOutputAreaPosition());
            NudgeCollector(target->outputArea.get(), true);
        } else if (target->ProducerType() == EProducerType::Washing ||
                   (target->ProducerType() == EProducerType::Counter && target->NowOutputAreaCount() == 0)) {
            break;
        }
        co_await engine::Seconds{1.0f};
    }
    if (Producer* target = targetProducer.get()) target->hasOutputBeenOccupied = false;
    isOnLoading_ = false;
    // Must be null before PollingInput starts, or that poll would take the loading station as its
    // delivery target. If nothing was loaded, the delivery walk finds an empty hand and returns to
    // polling for output.
    targetProducer = nullptr;
    HasBeganPollingOutut = false;
    StartRoutine(PollingInput());
}

// ---- input side

bool Helper::AskWashingMachineInput() {
    ProducerManager* producers = Producers();
    if (!producers) return false;
    Producer* best = nullptr;
    int bestCount = kNoMachineCount;
    for (const auto& ref : producers->WashingMachinesList()) {
        WashingMachine* m = ref.get();
        if (!m || m->hasInputBeenOccupied) continue;
        // Strictly less, so the earliest machine in the list wins a tie: counts 4, 2, 2 pick the
        // second.
        if (m->NowInputAreaCount() < bestCount) {
            best = m;
            bestCount = m->NowInputAreaCount();
        }
    }
    if (!best) return false;
    best->hasInputBeenOccupied = true;
    targetProducer = best;
    return true;
}

bool Helper::AskNewCounterInput() {
    ProducerManager* producers = Producers();
    if (!producers) return false;
    // Takes the first free counter in list order, without comparing how full they are.
    for (const auto& ref : producers->NewCounterProducersList()) {
        NewCounterProducer* p = ref.get();
        if (p && !p->IsInputAreaFull() && !p->hasInputBeenOccupied) {
            targetProducer = p;
            return true;
        }
    }
    return false;
}

engine::Routine Helper::PollingInput() {
    // ClaimOutput normally sets the destination. After a finished or abandoned delivery it is
    // _NULL and is worked out from the kind of item: CleanCloth gives NewCounter.
    if (targetUnloadProdecerType == EProducerType::_NULL) {
        targetProducer = nullptr;
        if (nowHandleType == ECollectableItemType::CleanCloth)
            targetUnloadProdecerType = EProducerType::NewCounter;
        else if (nowHandleType == ECollectableItemType::DirtyCloth)
            targetUnloadProdecerType = EProducerType::Washing;
        else
            engine::LogError("助手出现未知错误");
    }
    bool (Helper::*ask)() = nullptr;  // none: an ask that never succeeds
    if (targetUnloadProdecerType == EProducerType::Washing)
        ask = &Helper::AskWashingMachineInput;
    else if (targetUnloadProdecerType == EProducerType::NewCounter)
        ask = &Helper::AskNewCounterInput;
    while (true) {
        // A target found by the ask below is acted on one frame later, on the next pass.
        if (targetProducer) {
            JudgeInputTarger();
            co_return;
        }
        if (ask) (this->*ask)();
        co_await engine::NextFrame{};
    }
}

void Helper::JudgeInputTarger() { GoToTarget(&Helper::GotoInputTarger, "丢失输入区目标"); }

// One item of the accepted kind is enough, even in a mixed hand. Whether the input area is full is
// not tested, so a helper keeps waiting at a full station.
bool Helper::TargetCanTakeHand() const {
    const Producer* target = targetProducer.get();
    const ::Collector* c = collector_.get();
    if (!target || !c || !target->gameObject()->activeInHierarchy() || target->MaxInputAreaCount() <= 0)
        return false;
    if (!c->IsInside(target->inputArea.get())) return false;
    for (const auto& go : c->CollectedItemList())
        if (ItemKindOf(go.get()) == target->InputItemType()) return true;
    return false;
}

void Helper::GiveUpDelivery() {
    engine::LogInfo("<color=red>-Debug- " + gameObject()->name() +
                    " cannot deliver here; target released, polling again</color>");
    if (Producer* target = targetProducer.get()) target->hasInputBeenOccupied = false;
    targetProducer = nullptr;
    isOnUnloading_ = false;
    // Clearing the destination makes PollingInput derive a new one from nowHandleType, which is
    // taken from the first item in hand.
    targetUnloadProdecerType = EProducerType::_NULL;
    const auto& items = collector_->CollectedItemList();
    nowHandleType = items.empty() ? ECollectableItemType::_NULL : ItemKindOf(items.front().get());
    PollingControl();  // items in hand: stops this walk and starts the input poll
}

engine::Routine Helper::GotoInputTarger() {
    isOnUnloading_ = true;
    int waitingCount = 0;
    if (Producer* target = targetProducer.get(); target && agent_)
        agent_->SetDestination(target->GetInputAreaPosition());
    while (!IsHandEmpty()) {
        // Read before the wait, so the first nudge comes at least a second after arrival, and
        // travel time does not count towards the timeout.
        const bool arrived = agent_ && engine::Mathf::Approximately(agent_->remainingDistance(), 0.0f);
        co_await engine::Seconds{1.0f};
        if (!arrived) continue;
        if (Producer* target = targetProducer.get()) NudgeCollector(target->inputArea.get(), false);
        ++waitingCount;
        // With collectErrorTime 5, the check comes on the sixth counted second. If the target can
        // still take the hand, the count restarts and the helper waits on.
        if (waitingCount > collectErrorTime) {
            engine::LogInfo("<color=red>-Debug- 助手卸货时间超时，进入纠错</color>");
            waitingCount = 0;
            if (!TargetCanTakeHand()) {
                GiveUpDelivery();
                // GiveUpDelivery has already released the target and restarted polling; running
                // the steps below as well would disturb that new poll.
                co_return;
            }
        }
    }
    if (Producer* target = targetProducer.get()) target->hasInputBeenOccupied = false;
    // Cleared before PollingControl, because the output poll would treat a leftover target as a
    // station to load from.
    targetProducer = nullptr;
    isOnUnloading_ = false;
    targetUnloadProdecerType = EProducerType::_NULL;
    PollingControl();
}

void Helper::Reflect(engine::Reflector& r) {
    r.Field("isOriginHelper", isOriginHelper);
    r.Field("collectErrorTime", collectErrorTime);
}
