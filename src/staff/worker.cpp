/*
 * Sets up the factory's form of the staff errand: a chain table says what is carried between which
 * producers, and the Worker methods start the output poll and handle a delivery that drags on.
 * StaffErrand reaches this code through the table's function pointers and the virtual overrides.
 * What ties them is nowHandleType, against which the carried items are checked.
 */
#include "staff/worker.h"

#include <string>

#include "factory/package_producer.h"
#include "factory/parts_producer.h"
#include "factory/truck_producer.h"
#include "floor/collectable_item.h"
#include "floor/collector.h"
#include "floor/producer_manager.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/type_registry.h"

// After the Collector beside it, whose capacity the first poll reads.
ENGINE_REGISTER_COMPONENT(Worker, 10);

namespace {

constexpr float kDefaultCollectErrorTime = 10.0f;

bool InputFree(const Producer& p) { return !p.hasInputBeenOccupied; }

const ErrandChain kFactoryChain{
    .links =
        {
            {.carries = ECollectableItemType::Boxes,
             .deliverTo = EProducerType::Truck,
             .findOutput =
                 [](ProducerManager& m) {
                     // Package producers without waiting boxes are passed over, so the poll can go
                     // on to the parts link.
                     return FirstProducer(m.PackageProducersList(), [](const Producer& p) {
                         return !p.OutputAreaItemList().empty() && !p.hasOutputBeenOccupied;
                     });
                 },
             .findInput = [](ProducerManager& m) { return FirstProducer(m.TruckProducersList(), InputFree); }},
            // Claimed whether or not it has parts yet: the worker waits there for them.
            {.carries = ECollectableItemType::Parts,
             .deliverTo = EProducerType::Package,
             .findOutput =
                 [](ProducerManager& m) {
                     return FirstProducer(m.PartsProducersList(), [](const Producer& p) { return !p.hasOutputBeenOccupied; });
                 },
             .findInput = [](ProducerManager& m) { return FirstProducer(m.PackageProducersList(), InputFree); }},
        },
    .walksToFirstItem = true,
    .leavesEmptyOutput =
        [](const Producer& p) { return p.ProducerType() == EProducerType::Package && p.NowInputAreaCount() < 1; },
    .waitAtEmptyOutput =
        [](const Producer& p) {
            // The wait follows the producer's own pace: an interval of 5 gives 5 seconds, while
            // other types get 1.
            const EProducerType type = p.ProducerType();
            return type == EProducerType::Part || type == EProducerType::Package ? p.ProduceInterval() : 1.0f;
        },
    .waitsASecondMoreOnceSent = true,
    .countsOnlyWhenArrived = false,
};

}  // namespace

Worker::Worker() : StaffErrand(kFactoryChain) {}

void Worker::Start() {
    if (collectErrorTime == 0.0f) collectErrorTime = kDefaultCollectErrorTime;
    StaffErrand::Start();
}

void Worker::PollingControl() {
    // Items in hand mean a delivery is still due, and the flag, raised before the routine starts,
    // keeps a second call from starting a second poll.
    if (HasBeganPollingOutut || !IsHandEmpty()) return;
    HasBeganPollingOutut = true;
    StartRoutine(PollingOutput());
}

void Worker::LogStuckDelivery() {
    engine::LogInfo("<color=green>" + gameObject()->name() + std::to_string(collector_->ItemsCountInHand()) +
                    ", GotoInputTarget </color>");
}

bool Worker::GiveUpStuckDelivery() {
    for (const auto& go : collector_->CollectedItemList()) {
        const ECollectableItemType kind = ItemKindOf(go.get());
        // The first item of a different kind decides; if there is none, the loop ends and the
        // delivery stays as it is.
        if (kind == nowHandleType) continue;
        // Released before the new poll picks a target: otherwise the old input would stay reserved
        // and InputFree would keep rejecting it.
        ReleaseInput();
        isOnUnloading_ = false;
        // Even when no link carries this kind, it becomes the expected one, so the same item is
        // not a mismatch at the next check.
        if (!RetargetFor(kind)) nowHandleType = kind;
        StartRoutine(PollingInput());
        return true;
    }
    return false;
}

void Worker::Reflect(engine::Reflector& r) { r.Field("collectErrorTime", collectErrorTime); }
