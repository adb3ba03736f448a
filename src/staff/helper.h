// Helper: a hired laundry worker that runs the item chain by itself. It
// never moves items: it picks a producer, walks its NavMeshAgent to that
// producer's output area and waits while its Collector loads, then picks
// where the load goes, walks to that input area and waits while the
// Collector unloads.
//
//   polling output --claim--> loading --full or exhausted--> polling input
//        ^                                                        |
//        +------------- hand empty <-- delivering <---target------+
//
// Polling output alternates, one frame apart, between the washing machines'
// clean clothes (first) and the drop-off counters' dirty clothes. Dirty
// clothes go to the machine counting the fewest input items (ties: the
// earlier machine), clean clothes to the first pick-up counter with room.
//
// Claims: Producer::hasOutputBeenOccupied from the claim to the end of the
// output walk, and on washing machines hasInputBeenOccupied from the pick to
// the end of the delivery, so two helpers never serve one output nor carry to
// one machine at once. Pick-up counters are not reserved.
//
// The Collector loads only while IsOnLoading() holds and only from
// TargetProducer() (the CollectorErrand it asks), and it starts on a contact
// with the area; a helper that stands in its target area while its collector
// is idle there announces the contact again. Walks re-check once a second.
//
// Time-out at the delivery target: after collectErrorTime seconds standing
// there with items left, the time-out is logged and, when the target can
// never take what the hand holds (wrong kind, gone, no capacity, or the
// sensor not in its input area), the reservation is released and the input
// poll starts again for the kind actually carried. A target that is only
// full is waited for.
//
// A template (isOriginHelper) never starts working; the HR station clears the
// flag on every clone before activating it.
#pragma once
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
class WorkerMove;

class Helper : public engine::Component, public CollectorErrand {
    ENGINE_COMPONENT(Helper)

    // Settings.
    bool isOriginHelper = false;
    float collectErrorTime = 0.0f;  // whole seconds standing at a delivery target before the time-out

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

    // Starts the work cycle: the input poll with items in hand, else the output poll.
    void PollingControl();
    // Stops the helper's routines, drops the current target (and its input
    // reservation) and starts over. Keeps an output reservation and the
    // loading and unloading flags.
    void Interrupt();

    void Awake() override;
    void Start() override;
    void Update() override;
    void Reflect(engine::Reflector& r) override;

private:
    engine::Routine PollingOutput();
    engine::Routine GotoOutputTarger();
    engine::Routine PollingInput();
    engine::Routine GotoInputTarger();

    void ClaimOutput(Producer* p, ECollectableItemType handled, EProducerType deliverTo);
    bool AskWashingMachineOutput();
    bool AskCounterOutput();
    bool AskWashingMachineInput();
    bool AskNewCounterInput();
    // Starts `walk` to the target; without one, logs the name followed by `lostTarget`.
    void GoToTarget(engine::Routine (Helper::*walk)(), const char* lostTarget);
    void JudgeOutputTarger();
    void JudgeInputTarger();
    // Standing in `area` with the collector idle there (its contact came before
    // the errand, or before the sensor was inside): the contact is announced again.
    void NudgeCollector(CollectingArea* area, bool loading);
    // Whether the delivery target could ever take something of the hand from here.
    bool TargetCanTakeHand() const;
    // The time-out's recovery: release the target and poll for the kind in hand.
    void GiveUpDelivery();

    bool isOnLoading_ = false;
    bool isOnUnloading_ = false;
    engine::Ref<::Collector> collector_;
    engine::Ref<engine::NavMeshAgent> agent_;
    engine::Ref<::WorkerMove> workerMove_;
};
