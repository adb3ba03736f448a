#include "sim/sim_timeline.h"

#include <algorithm>
#include <cmath>

#include "customers/customer_producer.h"
#include "floor/collector.h"
#include "floor/game_manager.h"
#include "floor/player.h"
#include "floor/producer_manager.h"
#include "floor/washing_machine.h"
#include "flow/game_controller.h"
#include "platform/engine.h"
#include "player/player_move2.h"

SimTimeline& SimTimeline::Current() {
    static SimTimeline timeline;
    return timeline;
}

void SimTimeline::Reset() { *this = SimTimeline(); }

int SimTimeline::Count(const std::string& kind) const {
    return static_cast<int>(std::count_if(purchases_.begin(), purchases_.end(),
                                          [&](const Purchase& p) { return p.kind == kind; }));
}

void SimTimeline::Sample(double simSeconds) {
    if (simSeconds + 1e-9 < nextSample_) return;
    nextSample_ = simSeconds + kSampleSeconds;
    const engine::Scene active = engine::SceneManager::GetActiveScene();
    const std::string scene = active.IsValid() ? active.name() : std::string();
    if (scene != scene_) {
        // Another level: its stations start from their scene values.
        scene_ = scene;
        servedBefore_ += servedSeen_;
        servedSeen_ = 0;
        levels_.clear();
        lockedUnlocks_.clear();
        helpers_ = -1;
    }
    NoteServed(simSeconds);
    NotePurchases(simSeconds);
    if (levelWonAt_ < 0)
        if (GameController* controller = engine::FindObjectOfType<GameController>(true);
            controller && controller->GameState() == EGameState::GameWin)
            levelWonAt_ = simSeconds;
    lastSample_ = simSeconds;
}

void SimTimeline::NoteServed(double t) {
    long long now = 0;
    for (CustomerProducer* s : engine::FindObjectsOfType<CustomerProducer>(true)) now += s->ServedCount();
    if (now < servedSeen_) {  // a spawner went away with the scene
        servedBefore_ += servedSeen_;
        servedSeen_ = 0;
    }
    const long long fresh = now - servedSeen_;
    servedSeen_ = now;
    const size_t window = static_cast<size_t>(std::floor(t / kWindowSeconds));
    if (servedPerWindow_.size() <= window) servedPerWindow_.resize(window + 1, 0);
    servedPerWindow_[window] += fresh;
    if (fresh > 0 && firstServedAt_ < 0) firstServedAt_ = t;
}

void SimTimeline::Buy(double t, const std::string& kind, const std::string& what, long long price) {
    purchases_.push_back(Purchase{t, kind, what, price});
}

void SimTimeline::NotePurchases(double t) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // A level that rose was bought at the price its last level asked.
    auto level = [&](const std::string& what, int now, long long nextPrice) {
        auto it = levels_.find(what);
        if (it != levels_.end() && now > it->second.first) Buy(t, "upgrade", what, it->second.second);
        levels_[what] = {now, nextPrice};
    };
    ::Player* player = gm->Player();
    if (auto* mover = player ? dynamic_cast<PlayerMove2*>(player->PlayerMoveComponent()) : nullptr)
        level("player speed", mover->MoveLevel(), mover->GoldForUpgrade());
    if (::Collector* c = player ? player->Collector() : nullptr)
        level("player capacity", c->CollectorLevel(), c->GoldForUpdate());
    if (::ProducerManager* roster = gm->ProducerManager())
        for (auto& ref : roster->WashingMachinesList())
            if (WashingMachine* m = ref.get()) {
                level("washing speed", m->NowLevel(), m->GoldForUpdate());
                break;
            }
}
