#include "staff/helper.h"

#include "customers/counter_producer.h"
#include "customers/customer.h"
#include "customers/new_counter_producer.h"
#include "floor/collectable_item.h"
#include "floor/collector.h"
#include "floor/producer_manager.h"
#include "floor/washing_machine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/type_registry.h"

// After the Collector beside it, whose capacity the first poll reads.
ENGINE_REGISTER_COMPONENT(Helper, 10);

namespace {

// The input search's starting best: a machine counting this many or more is never taken.
constexpr int kNoMachineCount = 999999;

bool HasUnclaimedOutput(const Producer& p) { return !p.OutputAreaItemList().empty() && !p.hasOutputBeenOccupied; }

Producer* FewestFilledMachine(ProducerManager& producers) {
    Producer* best = nullptr;
    int bestCount = kNoMachineCount;
    for (const auto& ref : producers.WashingMachinesList()) {
        WashingMachine* m = ref.get();
        if (!m || m->hasInputBeenOccupied) continue;
        if (m->NowInputAreaCount() < bestCount) {
            best = m;
            bestCount = m->NowInputAreaCount();
        }
    }
    return best;
}

// Clean clothes go where customers wait for them: of the pick-up counters
// with room, the one whose customers still want the most bundles beyond what
// its input holds (ties: list order). The first counter with room, as it
// was, left the second counter's customers waiting for as long as the first
// had customers of its own.
Producer* NeediestPickUp(ProducerManager& producers) {
    Producer* best = nullptr;
    int bestNeed = 0;
    for (const auto& ref : producers.NewCounterProducersList()) {
        NewCounterProducer* p = ref.get();
        if (!p || p->IsInputAreaFull() || p->hasInputBeenOccupied) continue;
        int need = -p->NowInputAreaCount();
        for (const auto& c : p->CustomersList())
            if (const Customer* customer = c.get()) need += customer->clothesCount - customer->onHandCount;
        if (!best || need > bestNeed) {
            best = p;
            bestNeed = need;
        }
    }
    return best;
}

const ErrandChain kLaundryChain{
    .links =
        {
            {.carries = ECollectableItemType::CleanCloth,
             .deliverTo = EProducerType::NewCounter,
             .findOutput = [](ProducerManager& m) { return FirstProducer(m.WashingMachinesList(), HasUnclaimedOutput); },
             .findInput = NeediestPickUp,
             .reservesInput = false},
            {.carries = ECollectableItemType::DirtyCloth,
             .deliverTo = EProducerType::Washing,
             .findOutput = [](ProducerManager& m) { return FirstProducer(m.CounterProducersList(), HasUnclaimedOutput); },
             .findInput = FewestFilledMachine},
        },
    .walksToFirstItem = false,
    .leavesEmptyOutput =
        [](const Producer& p) {
            return p.ProducerType() == EProducerType::Washing ||
                   (p.ProducerType() == EProducerType::Counter && p.NowOutputAreaCount() == 0);
        },
    .waitAtEmptyOutput = [](const Producer&) { return 1.0f; },
    .countsOnlyWhenArrived = true,
};

}  // namespace

Helper::Helper() : StaffErrand(kLaundryChain) {}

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
    HasBeganPollingOutut = false;
    ReleaseInput();
    PollingControl();
}

bool Helper::StraightenHand() {
    if (IsHandEmpty()) return false;
    // Idle beside an output, the collector may load clean clothes on its own: carry them on
    // like any other load instead of standing still with them for good.
    const ECollectableItemType kind = ItemKindOf(collector_->CollectedItemList().front().get());
    for (const auto& go : collector_->CollectedItemList()) {
        if (ItemKindOf(go.get()) != kind) {
            engine::LogError("助手AI遇到未知错误");
            return true;
        }
    }
    HasBeganPollingOutut = false;
    if (!RetargetFor(kind)) {
        engine::LogError("助手AI遇到未知错误");
        return true;
    }
    engine::LogInfo("<color=red>-Debug- 经过非空手纠错后重新轮询输入</color>");
    StartRoutine(PollingInput());
    return true;
}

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

void Helper::LogStuckDelivery() { engine::LogInfo("<color=red>-Debug- 助手卸货时间超时，进入纠错</color>"); }

// The time-out's recovery: release the target and poll for the kind in hand.
bool Helper::GiveUpStuckDelivery() {
    if (TargetCanTakeHand()) return false;
    engine::LogInfo("<color=red>-Debug- " + gameObject()->name() +
                    " cannot deliver here; target released, polling again</color>");
    ReleaseInput();
    isOnUnloading_ = false;
    targetUnloadProdecerType = EProducerType::_NULL;
    const auto& items = collector_->CollectedItemList();
    nowHandleType = items.empty() ? ECollectableItemType::_NULL : ItemKindOf(items.front().get());
    PollingControl();  // items in hand: stops this walk and starts the input poll
    return true;
}

void Helper::Reflect(engine::Reflector& r) {
    r.Field("isOriginHelper", isOriginHelper);
    r.Field("collectErrorTime", collectErrorTime);
}
