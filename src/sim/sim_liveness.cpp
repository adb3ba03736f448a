/*
 * Compares three running totals with those of the previous sample, and any rise moves
 * lastActivity_ forward. Scan refreshes the watched objects from time to time, and Sample then
 * reads them through refs that may have gone null in between. Time outside play does not count:
 * leaving GamePlaying clears playingSince_, and the next playing sample starts both clocks afresh.
 */
#include "sim/sim_liveness.h"

#include "customers/customer_producer.h"
#include "floor/gold_manager.h"
#include "floor/producer.h"
#include "flow/game_controller.h"
#include "platform/engine.h"

void SimLiveness::Scan() {
    controller_ = engine::FindObjectOfType<GameController>(true);
    gold_ = engine::FindObjectOfType<GoldManager>();
    spawners_.clear();
    for (CustomerProducer* s : engine::FindObjectsOfType<CustomerProducer>(true)) spawners_.emplace_back(s);
    producers_.clear();
    for (Producer* p : engine::FindObjectsOfType<Producer>()) producers_.emplace_back(p);
}

void SimLiveness::Sample(double simSeconds) {
    now_ = simSeconds;
    if (simSeconds + 1e-9 >= nextScan_) {
        Scan();
        nextScan_ = simSeconds + kScanSeconds;
    }
    GameController* controller = controller_.get();
    playing_ = controller && controller->GameState() == EGameState::GamePlaying;
    if (!playing_) {
        playingSince_ = -1;
        return;
    }
    if (playingSince_ < 0) playingSince_ = lastActivity_ = simSeconds;

    bool active = false;
    long long served = 0;
    for (const auto& ref : spawners_)
        if (const CustomerProducer* s = ref.get()) served += s->ServedCount();
    // The sum can fall when a spawner goes away; the lower sum then simply becomes the new base.
    active = active || served > served_;
    served_ = served;

    std::map<const void*, int> outputs;
    for (const auto& ref : producers_) {
        Producer* p = ref.get();
        if (!p || !p->gameObject()->activeInHierarchy()) continue;
        const int count = p->ExpressionOutputCount();
        const auto before = outputs_.find(p);
        // A producer seen for the first time has no earlier count, so its existing output is not
        // taken for activity.
        active = active || (before != outputs_.end() && count > before->second);
        outputs[p] = count;
    }
    // Replacing the whole map drops producers that are gone or inactive; one that returns starts
    // without a base.
    outputs_ = std::move(outputs);

    if (GoldManager* gold = gold_.get(); gold && gold->gameObject()->activeInHierarchy()) {
        const long long money = gold->NowMoney();
        active = active || (moneyKnown_ && money > money_);
        money_ = money;
        moneyKnown_ = true;
    }
    if (active) lastActivity_ = simSeconds;
}

bool SimLiveness::Stalled() const {
    return playing_ && playingSince_ >= 0 && now_ - playingSince_ >= kWindowSeconds &&
           now_ - lastActivity_ >= kWindowSeconds;
}
