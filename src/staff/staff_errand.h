// StaffErrand: what a laundry helper and a factory worker share. Neither
// moves items: it claims a producer's output, walks its NavMeshAgent there
// and waits while its Collector loads, then picks where the load goes,
// walks to that input area and waits while the Collector unloads.
//
//   polling output --claim--> loading --full or exhausted--> polling input
//        ^                                                        |
//        +------------- hand empty <-- delivering <---target------+
//
// A chain (ErrandChain) is data: its links, each naming the kind carried,
// where it is taken and where it goes, and the few ways the two chains walk
// and wait differently. Polling output asks the links in order, one frame
// apart. Every claim and reservation taken here is released here:
// Producer::hasOutputBeenOccupied from the claim to the end of the output
// walk, hasInputBeenOccupied (on links that reserve) from the pick to the end
// of the delivery or its give-up.
//
// The Collector loads only while IsOnLoading() holds and only from
// TargetProducer() (the CollectorErrand it asks), and it starts on a contact
// with the area; a carrier that stands in its target area while its
// collector is idle there announces the contact again.
//
// So that staff never jam: a member of staff with nothing to claim or no
// place to deliver to waits at an idle place of the level (StaffIdlePlaces)
// while it keeps asking; and a walk that makes no headway (the hands do not
// change and the agent comes no nearer its target) for kGiveBackAfter
// seconds gives its claim or reservation back, steps aside to an idle place
// for at most kStepAsideSeconds and chooses its errand afresh.
#pragma once
#include <vector>

#include "floor/collector_errand.h"
#include "floor/e_collectable_item_type.h"
#include "floor/e_producer_type.h"
#include "platform/component.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace engine {
class NavMeshAgent;
}
class CollectingArea;
class Collector;
class Producer;
class ProducerManager;
class StaffIdlePlaces;
class UniversalAnimator;
class WorkerMove;

// One link of a chain: a kind of item, where it is taken, where it goes.
struct ErrandLink {
    ECollectableItemType carries = ECollectableItemType::_NULL;
    EProducerType deliverTo = EProducerType::_NULL;
    // The output to claim now, or null (claims are checked by the finder).
    Producer* (*findOutput)(ProducerManager&) = nullptr;
    // The input to carry to now, or null; reserved when `reservesInput`.
    Producer* (*findInput)(ProducerManager&) = nullptr;
    bool reservesInput = true;
};

struct ErrandChain {
    std::vector<ErrandLink> links;  // output asks in this order, one frame apart
    // Loading walk: to the first waiting item, else to the output area.
    bool walksToFirstItem = false;
    // Whether the output walk ends at a producer whose output ran empty.
    bool (*leavesEmptyOutput)(const Producer&) = nullptr;
    // Seconds to wait at an empty output that is not left, and whether a
    // second more is waited once the carrier has been sent walking there.
    float (*waitAtEmptyOutput)(const Producer&) = nullptr;
    bool waitsASecondMoreOnceSent = false;
    // Delivery: whether the time-out counts only seconds spent at the target.
    bool countsOnlyWhenArrived = false;
};

class StaffErrand : public engine::Component, public CollectorErrand {
public:
    static constexpr float kGiveBackAfter = 6.0f;      // seconds of walking without headway
    static constexpr float kStepAsideSeconds = 4.0f;   // at most, before the errand is chosen afresh
    static constexpr float kHeadwayDistance = 0.3f;    // nearer by this much is headway

    // Settings.
    float collectErrorTime = 0.0f;  // seconds waited at a delivery target between checks

    // Run-time state.
    engine::Ref<Producer> targetProducer;
    ECollectableItemType nowHandleType = ECollectableItemType::_NULL;
    EProducerType targetUnloadProdecerType = EProducerType::_NULL;
    bool HasBeganPollingOutut = false;

    Producer* TargetProducer() const override;
    bool IsOnLoading() const override { return isOnLoading_; }
    bool IsOnUnloading() const { return isOnUnloading_; }
    ::Collector* Collector() const;
    ::WorkerMove* WorkerMove() const;
    engine::NavMeshAgent* Agent() const;
    bool IsHandFull() const;
    bool IsHandEmpty() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

protected:
    explicit StaffErrand(const ErrandChain& chain) : chain_(&chain) {}

    // Starts the output poll (or, for a helper, the input poll with items in hand).
    virtual void PollingControl() = 0;
    // Before each output ask: true when the hand needed straightening and the poll is over.
    virtual bool StraightenHand() { return false; }
    // At each delivery check: true when the errand was given up (and polling started again).
    virtual bool GiveUpStuckDelivery() = 0;
    virtual void LogStuckDelivery() = 0;

    engine::Routine PollingOutput();
    engine::Routine PollingInput();
    // The kind carried and where it goes, for a hand holding `kind`; false when no link carries it.
    bool RetargetFor(ECollectableItemType kind);
    // Drops the delivery target, releasing its reservation.
    void ReleaseInput();
    // Standing in `area` with the collector idle there (its contact came before
    // the errand, or before the sensor was inside): the contact is announced again.
    void NudgeCollector(CollectingArea* area, bool loading);

    bool isOnUnloading_ = false;
    engine::Ref<::Collector> collector_;
    engine::Ref<engine::NavMeshAgent> agent_;

private:
    // Whether the walk made headway since the last look, `seconds` ago; false once stuck for kGiveBackAfter.
    bool MakesHeadway(float seconds);
    void ResetHeadway();
    // Nothing to do for now: walk to an idle place (once), keep asking there.
    void GoOffTheLanes();
    void LeaveIdlePlace();
    // After a claim given back: to an idle place for a moment, then poll again.
    engine::Routine StepAside();
    // Ends the output walk: its claim released, the loading flag cleared.
    void ReleaseOutput();
    void GiveBackOutput();
    engine::Routine GotoOutputTarget();
    engine::Routine GotoInputTarget();
    bool AskOutput(const ErrandLink& link);
    bool AskInput();
    // Starts `walk` to the target; without one, logs the name followed by `lostTarget`.
    void GoToTarget(engine::Routine (StaffErrand::*walk)(), const char* lostTarget);

    const ErrandChain* chain_;
    bool isOnLoading_ = false;
    engine::Ref<::WorkerMove> workerMove_;
    engine::Ref<StaffIdlePlaces> idlePlaces_;
    // The object's animator, found when first needed and again once it is gone: components are only
    // appended, so the first one found stays the first while it lives.
    engine::Ref<UniversalAnimator> animator_;
    bool offTheLanes_ = false;  // walking to or standing at an idle place
    float headwayDistance_ = 0.0f;
    int headwayHand_ = -1;
    float stuckSeconds_ = 0.0f;
};

// The first producer of `list`, in list order, that `usable` accepts; for a chain's finders.
template <class T, class Pred>
Producer* FirstProducer(const std::vector<engine::Ref<T>>& list, Pred usable) {
    for (const auto& ref : list)
        if (Producer* p = ref.get(); p && usable(*p)) return p;
    return nullptr;
}
