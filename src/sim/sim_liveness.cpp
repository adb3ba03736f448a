#include "sim/sim_liveness.h"

#include "customers/customer_producer.h"
#include "floor/gold_manager.h"
#include "floor/producer.h"
#include "flow/game_controller.h"
#include "platform/engine.h"

void SimLiveness::Sample(double simSeconds) {
    now_ = simSeconds;
    GameController* controller = engine::FindObjectOfType<GameController>(true);
    playing_ = controller && controller->GameState() == EGameState::GamePlaying;
    if (!playing_) {
        playingSince_ = -1;
        return;
    }
    if (playingSince_ < 0) playingSince_ = lastActivity_ = simSeconds;

    bool active = false;
    long long served = 0;
    for (CustomerProducer* s : engine::FindObjectsOfType<CustomerProducer>(true)) served += s->ServedCount();
    active = active || served > served_;
    served_ = served;

    std::map<const void*, int> outputs;
    for (Producer* p : engine::FindObjectsOfType<Producer>()) {
        const int count = p->ExpressionOutputCount();
        const auto before = outputs_.find(p);
        active = active || (before != outputs_.end() && count > before->second);
        outputs[p] = count;
    }
    outputs_ = std::move(outputs);

    if (GoldManager* gold = engine::FindObjectOfType<GoldManager>()) {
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
