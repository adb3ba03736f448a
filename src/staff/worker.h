// Worker: a factory hand placed in the scene. It carries parts from the
// parts producers to the package producers, and boxes from the package
// producers to the trucks. It never moves items itself: it picks a
// producer, walks its NavMeshAgent there and waits while its Collector
// loads or unloads.
//
//   polling output --claim--> loading --full or exhausted--> polling input
//        ^                                                        |
//        +------------- hand empty <-- delivering <---reserve-----+
//
// Polling output alternates, one frame apart, between the package producers'
// boxes (first) and the parts producers; a parts producer is claimed even
// with an empty output, and the worker then waits there for its parts until
// its hand is full. A package producer is left when its output and its input
// have run empty. Every delivery target is reserved (hasInputBeenOccupied)
// whether or not its input has room.
//
// Loading: the Collector asks this worker, as its CollectorErrand, whether
// it is on a loading walk and for which producer, so it loads only at the
// output area of the producer the worker has claimed.
//
// Delivering: every collectErrorTime seconds (0 in the scene means 10) the
// worker logs that it is still waiting and checks what it carries: an item
// of another kind than the errand's releases the target and polls again for
// a target of the kind actually carried.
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
class Collector;
class Producer;
class WorkerMove;

class Worker : public engine::Component, public CollectorErrand {
    ENGINE_COMPONENT(Worker)

    // Settings.
    float collectErrorTime = 0.0f;  // seconds between checks on the way to a delivery target

    // Run-time state.
    engine::Ref<Producer> targetProducer;
    ECollectableItemType nowHandleType = ECollectableItemType::_NULL;
    EProducerType targetUnloadProdecerType = EProducerType::_NULL;
    bool HasBeganPollingOutut = false;

    Producer* TargetProducer() const override { return targetProducer.get(); }
    bool IsOnLoading() const override { return isOnLoading_; }
    ::Collector* Collector() const;
    ::WorkerMove* WorkerMove() const;
    bool IsHandFull() const;
    bool IsHandEmpty() const;

    // Starts the output poll when idle with an empty hand; otherwise does nothing.
    void PollingControl();

    void Awake() override;
    void Start() override;
    void Update() override;
    void Reflect(engine::Reflector& r) override;

private:
    engine::Routine PollingOutput();
    engine::Routine GotoOutputTarget();
    engine::Routine PollingInput();
    engine::Routine GotoInputTarget();

    // Claims p's output for carrying `handle` to a producer of kind `unloadTo`; false without p.
    bool ClaimOutput(Producer* p, ECollectableItemType handle, EProducerType unloadTo);
    bool AskPackageOutput();
    bool AskPartsOutput();
    bool AskPackageInput();
    bool AskTruckInput();
    // Reserves the first producer of `list` whose input nobody reserved.
    template <class T> bool ReserveInput(const std::vector<engine::Ref<T>>& list);
    void JudgeOutputTarget();
    void JudgeInputTarget();
    // Whether a carried item is of another kind than nowHandleType (and the input poll was restarted for it).
    bool JudgeError();
    void SetWalkSpeed(float speed);

    bool isOnLoading_ = false;
    engine::Ref<::Collector> collector_;
    engine::Ref<engine::NavMeshAgent> agent_;
    engine::Ref<::WorkerMove> workerMove_;
};
