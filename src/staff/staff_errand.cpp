/*
 * Runs a helper's round as a chain of routines: poll for an output, walk there and load, poll for
 * an input that takes the load, walk there and unload, then poll again. Each routine starts the
 * next and ends, so the shared target, carried kind and delivery type pass the errand along. The
 * links of chain_ say what is carried where and in which order stations are asked. Occupied flags
 * reserve a station until it is released, and a walk without headway gives its station back and
 * steps aside before trying again.
 */
#include "staff/staff_errand.h"

#include "floor/collectable_item.h"
#include "floor/collecting_area.h"
#include "floor/collector.h"
#include "floor/game_manager.h"
#include "floor/producer.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/math.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/box_collider.h"
#include "platform/transform.h"
#include "player/universal_animator.h"
#include "staff/staff_idle_places.h"
#include "staff/worker_move.h"

namespace {

ProducerManager* Producers() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->ProducerManager() : nullptr;
}

}  // namespace

Producer* StaffErrand::TargetProducer() const { return targetProducer.get(); }
Collector* StaffErrand::Collector() const { return collector_.get(); }
WorkerMove* StaffErrand::WorkerMove() const { return workerMove_.get(); }
engine::NavMeshAgent* StaffErrand::Agent() const { return agent_.get(); }

bool StaffErrand::IsHandFull() const {
    const ::Collector* c = collector_.get();
    return c && c->IsHandFull();
}

// Without a collector the hand counts as empty, so the unloading loop ends at once.
bool StaffErrand::IsHandEmpty() const {
    const ::Collector* c = collector_.get();
    return !c || c->ItemsCountInHand() == 0;
}

void StaffErrand::Awake() {
    collector_ = GetComponent<::Collector>();
    agent_ = GetComponent<engine::NavMeshAgent>();
    workerMove_ = GetComponent<::WorkerMove>();
    if (!collector_ || !agent_ || !workerMove_)
        engine::LogError(name() + ": " + TypeName() + " needs a Collector, a NavMeshAgent and a WorkerMove on its object");
}

void StaffErrand::Start() {
    if (agent_ && workerMove_) agent_->setSpeed(workerMove_->MoveSpeed());
    // Needed before polling starts, since GoOffTheLanes does nothing while idlePlaces_ is unset.
    idlePlaces_ = StaffIdlePlaces::Find();
    PollingControl();
}

void StaffErrand::OnDestroy() {
    // Gives back a place still claimed, so that it is not held for a helper that is gone.
    if (StaffIdlePlaces* places = idlePlaces_.get()) places->Release(this);
}

// The polling loops call this again and again; the flag keeps it to one claim until
// LeaveIdlePlace. When the claim fails the flag stays down, so the next call tries again.
void StaffErrand::GoOffTheLanes() {
    StaffIdlePlaces* places = idlePlaces_.get();
    engine::Vector3 place;
    if (offTheLanes_ || !places || !agent_ || !places->Claim(this, transform()->position(), place)) return;
    offTheLanes_ = true;
    agent_->SetDestination(place);
}

void StaffErrand::LeaveIdlePlace() {
    if (!offTheLanes_) return;
    offTheLanes_ = false;
    if (StaffIdlePlaces* places = idlePlaces_.get()) places->Release(this);
}

// The distance starts at infinity and -1 is a count no hand holds, so the first MakesHeadway after
// a reset counts as progress and takes the real starting values.
void StaffErrand::ResetHeadway() {
    headwayDistance_ = engine::NavCrowd::kInfinity;
    headwayHand_ = -1;
    stuckSeconds_ = 0.0f;
}

// Compares with the last mark, not the last call, so slow creeping adds up until it passes
// kHeadwayDistance and sets a new mark. A changed item count or a remaining distance of 0 also
// counts as progress. Otherwise the seconds pile up, and the answer turns false once they reach
// kGiveBackAfter.
bool StaffErrand::MakesHeadway(float seconds) {
    const engine::NavMeshAgent* agent = agent_.get();
    const ::Collector* c = collector_.get();
    if (!agent || !c) return true;
    const float remaining = agent->remainingDistance();
    const int hand = c->ItemsCountInHand();
    if (remaining == 0.0f || hand != headwayHand_ || remaining < headwayDistance_ - kHeadwayDistance) {
        headwayDistance_ = remaining;
        headwayHand_ = hand;
        stuckSeconds_ = 0.0f;
        return true;
    }
    stuckSeconds_ += seconds;
    return stuckSeconds_ < kGiveBackAfter;
}

engine::Routine StaffErrand::StepAside() {
    offTheLanes_ = false;
    GoOffTheLanes();
    // Ends early on arrival; the limit covers a helper that cannot reach its place.
    for (float waited = 0; waited < kStepAsideSeconds; waited += 1.0f) {
        co_await engine::Seconds{1.0f};
        if (agent_ && agent_->remainingDistance() == 0.0f) break;
    }
    // The hand decides how work resumes: a loaded helper still has its delivery type and looks for
    // an input, an empty one starts over.
    if (IsHandEmpty()) {
        HasBeganPollingOutut = false;
        PollingControl();
    } else {
        StartRoutine(PollingInput());
    }
}

void StaffErrand::Update() {
    engine::NavMeshAgent* agent = agent_.get();
    // Looked for again each frame until found, so an animator that appears after Awake is still
    // picked up.
    if (!animator_) animator_ = GetComponent<UniversalAnimator>();
    UniversalAnimator* animator = animator_.get();
    if (!agent || !animator) return;
    animator->SetWalkSpeed(engine::Mathf::Approximately(agent->velocity().magnitude(), 0.0f) ? 0.0f : 1.0f);
}

void StaffErrand::GoToTarget(engine::Routine (StaffErrand::*walk)(), const char* lostTarget) {
    if (!targetProducer) {
        engine::LogError(gameObject()->name() + lostTarget);
        return;
    }
    // The idle place is freed for others before the walk, and the headway marks are cleared so
    // that the last walk's distance and stuck time do not count against this one.
    LeaveIdlePlace();
    ResetHeadway();
    StartRoutine((this->*walk)());
}

void StaffErrand::NudgeCollector(CollectingArea* area, bool loading) {
    ::Collector* c = collector_.get();
    // Acts only when the helper already stands in the area and the matching routine is idle; one
    // that is running is left undisturbed by the repeated calls.
    if (!c || !area || !area->BoxCollider() || !c->IsInside(area)) return;
    const bool running = loading ? c->loadRoutine().IsRunning() : c->unloadRoutine.IsRunning();
    if (!running) c->JudgeCollider(*area->BoxCollider());
}

// The first link carrying the kind wins, so the order of the links decides where it goes.
bool StaffErrand::RetargetFor(ECollectableItemType kind) {
    for (const ErrandLink& link : chain_->links) {
        if (link.carries != kind) continue;
        nowHandleType = kind;
        targetUnloadProdecerType = link.deliverTo;
        return true;
    }
    return false;
}

void StaffErrand::ReleaseInput() {
    if (Producer* target = targetProducer.get()) target->hasInputBeenOccupied = false;
    targetProducer = nullptr;
}

// ---- output side

bool StaffErrand::AskOutput(const ErrandLink& link) {
    ProducerManager* producers = Producers();
    Producer* p = producers ? link.findOutput(*producers) : nullptr;
    if (!p) return false;
    // Reserved in the same step as it is found, with no wait between, so a helper that asks later
    // finds the flag already set.
    p->hasOutputBeenOccupied = true;
    targetProducer = p;
    // Kind and destination are kept apart from the target, because ReleaseOutput clears the target
    // before PollingInput needs them.
    nowHandleType = link.carries;
    targetUnloadProdecerType = link.deliverTo;
    return true;
}

engine::Routine StaffErrand::PollingOutput() {
    while (true) {
        if (!targetProducer) {
            if (StraightenHand()) co_return;
            for (const ErrandLink& link : chain_->links) {
                if (AskOutput(link)) break;
                // One link is asked per frame: with three links, the last is asked two frames
                // after the first. This wait also hands control back while no station has work.
                co_await engine::NextFrame{};
            }
        }
        if (targetProducer) {
            GoToTarget(&StaffErrand::GotoOutputTarget, "丢失输出区目标");
            co_return;
        }
        GoOffTheLanes();
    }
}

engine::Routine StaffErrand::GotoOutputTarget() {
    isOnLoading_ = true;
    bool sent = false;
    while (!IsHandFull()) {
        Producer* target = targetProducer.get();
        if (!target) break;  // the station went away
        const auto& outputs = target->OutputAreaItemList();
        if (!outputs.empty()) {
            engine::GameObject* first = outputs.front().get();
            // Aimed afresh on each pass, as another item may be at the front by then.
            if (agent_ && chain_->walksToFirstItem && first)
                agent_->SetDestination(first->transform()->position());
            else if (agent_ && !chain_->walksToFirstItem)
                agent_->SetDestination(target->GetOutputAreaPosition());
            NudgeCollector(target->outputArea.get(), true);
            sent = true;
            co_await engine::Seconds{1.0f};
            // Tested only after a pass that found items, so time spent waiting at an empty output
            // does not count as being stuck.
            if (!MakesHeadway(1.0f)) {
                GiveBackOutput();
                co_return;
            }
            continue;
        }
        // If the helper leaves here with nothing in hand, GotoInputTarget skips its unloading loop
        // and goes straight back to polling.
        if (chain_->leavesEmptyOutput(*target)) break;
        // Stay for the next item.
        co_await engine::Seconds{chain_->waitAtEmptyOutput(*target)};
        if (sent && chain_->waitsASecondMoreOnceSent) co_await engine::Seconds{1.0f};
    }
    ReleaseOutput();
    StartRoutine(PollingInput());
}

void StaffErrand::ReleaseOutput() {
    // The flag must go down before the pointer is dropped; afterwards the reserved station could
    // not be reached from here.
    if (Producer* target = targetProducer.get()) target->hasOutputBeenOccupied = false;
    isOnLoading_ = false;
    targetProducer = nullptr;
    HasBeganPollingOutut = false;
}

void StaffErrand::GiveBackOutput() {
    engine::LogInfo("<color=red>-Debug- " + gameObject()->name() + " makes no headway; output given back</color>");
    ReleaseOutput();
    StartRoutine(StepAside());
}

// ---- input side

bool StaffErrand::AskInput() {
    ProducerManager* producers = Producers();
    if (!producers) return false;
    for (const ErrandLink& link : chain_->links) {
        if (link.deliverTo != targetUnloadProdecerType) continue;
        Producer* p = link.findInput(*producers);
        // The first link with this delivery type settles the matter: when it finds no input, later
        // links of the same type are not tried.
        if (!p) return false;
        if (link.reservesInput) p->hasInputBeenOccupied = true;
        targetProducer = p;
        return true;
    }
    return false;  // no link delivers there: an ask that never succeeds
}

engine::Routine StaffErrand::PollingInput() {
    // No destination is set, as after a finished delivery, so it is worked out again from the kind
    // last handled and any old target is dropped.
    if (targetUnloadProdecerType == EProducerType::_NULL) {
        targetProducer = nullptr;
        if (!RetargetFor(nowHandleType)) engine::LogError("助手出现未知错误");
    }
    while (true) {
        if (targetProducer) {
            GoToTarget(&StaffErrand::GotoInputTarget, "丢失输入区目标");
            co_return;
        }
        if (!AskInput()) GoOffTheLanes();
        co_await engine::NextFrame{};
    }
}

engine::Routine StaffErrand::GotoInputTarget() {
    isOnUnloading_ = true;
    int waitingCount = 0;
    if (Producer* target = targetProducer.get(); target && agent_)
        agent_->SetDestination(target->GetInputAreaPosition());
    while (!IsHandEmpty()) {
        // Taken before the wait, so a helper that arrives during this second is first nudged on
        // the next pass.
        const bool arrived = agent_ && engine::Mathf::Approximately(agent_->remainingDistance(), 0.0f);
        co_await engine::Seconds{1.0f};
        // Headway is asked only of a helper still on its way; one that has arrived is watched by
        // waitingCount instead.
        if (!arrived && !MakesHeadway(1.0f)) {
            engine::LogInfo("<color=red>-Debug- " + gameObject()->name() + " makes no headway; delivery given back</color>");
            ReleaseInput();
            isOnUnloading_ = false;
            StartRoutine(StepAside());
            co_return;
        }
        if (Producer* target = targetProducer.get(); target && arrived) NudgeCollector(target->inputArea.get(), false);
        if (chain_->countsOnlyWhenArrived && !arrived) continue;
        ++waitingCount;
        // With a collectErrorTime of 10, the eleventh counted pass reports the delivery. Unless it
        // is then given up, the count starts again from 0 and the helper stays.
        if (waitingCount > collectErrorTime) {
            LogStuckDelivery();
            waitingCount = 0;
            if (GiveUpStuckDelivery()) co_return;
        }
    }
    ReleaseInput();
    isOnUnloading_ = false;
    // Cleared so that the next load cannot inherit this destination; PollingInput takes _NULL as
    // the sign to choose one.
    targetUnloadProdecerType = EProducerType::_NULL;
    PollingControl();
}
