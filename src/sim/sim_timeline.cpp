/*
 * Turns repeated looks at the running game into a log of purchases, served customers and level
 * starts and wins. Sample compares what it reads with what the previous look stored and records
 * the difference, so the first sight of a level, zone or roster only sets a baseline. The
 * controller and zones found by one full sample serve the per-step check until the next one. A
 * scene change drops the stored levels, zone prices and helper count, while the log itself carries
 * on.
 */
#include "sim/sim_timeline.h"

#include <algorithm>
#include <cmath>

#include "customers/customer_producer.h"
#include "floor/collector.h"
#include "floor/game_manager.h"
#include "floor/player.h"
#include "floor/producer.h"
#include "floor/washing_machine.h"
#include "flow/game_controller.h"
#include "flow/game_level_manager.h"
#include "platform/engine.h"
#include "player/player_move2.h"
#include "staff/hr.h"
#include "staff/shop_state.h"
#include "staff/worker_manager.h"
#include "upgrades/station_speed.h"
#include "upgrades/unlock_area.h"

namespace {

int PlayedLevel() {
    const GameLevelManager* levels = GameLevelManager::Instance();
    return levels && levels->m_currentLevel ? levels->m_currentLevel->ID : 0;
}

}  // namespace

SimTimeline& SimTimeline::Current() {
    static SimTimeline timeline;
    return timeline;
}

// Assigning over the one object keeps references from Current() valid while all baselines and logs
// return to their defaults.
void SimTimeline::Reset() { *this = SimTimeline(); }

size_t SimTimeline::WindowOf(double t) {
    // A time on a boundary belongs to the window it ends: 120 s gives ceil(0.9999) - 1 = 0, while
    // 121 s gives ceil(1.0082) - 1 = 1. The 1e-4 absorbs rounding in summed step times, which
    // could otherwise push 120 s into window 1.
    return t <= 0 ? 0 : static_cast<size_t>(std::ceil(t / kWindowSeconds - 1e-4)) - 1;
}

int SimTimeline::Count(const std::string& kind) const {
    return static_cast<int>(std::count_if(purchases_.begin(), purchases_.end(),
                                          [&](const Purchase& p) { return p.kind == kind; }));
}

void SimTimeline::Sample(double simSeconds, bool force) {
    // Every step: a won level moves on within a few frames, taking its zones along.
    NoteWinAndUnlocks(simSeconds);
    // The 1e-9 lets a step time that rounding left just under the due time still count as due.
    if (!force && simSeconds + 1e-9 < nextSample_) return;
    nextSample_ = simSeconds + kSampleSeconds;
    const engine::Scene active = engine::SceneManager::GetActiveScene();
    const std::string scene = active.IsValid() ? active.name() : std::string();
    if (scene != scene_) {
        // Another level: its stations start from their scene values.
        scene_ = scene;
        levels_.clear();
        lockedUnlocks_.clear();
        // -1 makes the next roster count a baseline, so staff the new scene starts with are not
        // booked as hires.
        helpers_ = -1;
    }
    controller_ = engine::FindObjectOfType<GameController>(true);
    // Named once a search: the name is looked at every step.
    zones_.clear();
    for (UnlockArea* zone : engine::FindObjectsOfType<UnlockArea>(true)) zones_.push_back({zone, ShopZoneName(*zone)});
    NoteServed(simSeconds);
    NotePurchases(simSeconds);
}

void SimTimeline::NoteWinAndUnlocks(double t) {
    if (const GameController* controller = controller_.get()) {
        const EGameState state = controller->GameState();
        // Noted on the change only, so a state that lasts many steps gives one entry. Later wins
        // add entries too, but levelWonAt_ keeps the first.
        if (state != lastState_) {
            if (state == EGameState::GamePlaying) levelsStarted_.push_back({PlayedLevel(), t});
            if (state == EGameState::GameWin) levelsWon_.push_back({PlayedLevel(), t});
        }
        lastState_ = state;
        if (levelWonAt_ < 0 && state == EGameState::GameWin) levelWonAt_ = t;
    }
    // A zone is bought when its unlock hides its own object (a zone not yet
    // in sight hides only its parent).
    for (const Zone& z : zones_) {
        const UnlockArea* zone = z.area.get();
        if (!zone) continue;
        const std::string& what = z.name;
        // The price is refreshed while the zone shows, so the purchase is booked at the last price
        // seen. A zone already hidden at first sight has no entry and books nothing.
        if (zone->gameObject()->activeSelf()) lockedUnlocks_[what] = zone->GoldForUnlock();
        else if (auto it = lockedUnlocks_.find(what); it != lockedUnlocks_.end()) {
            Buy(t, "unlock", what, it->second);
            // Without the erase the hidden zone would be booked again at every step.
            lockedUnlocks_.erase(it);
        }
    }
}

namespace {
long long ServedByLoadedSpawners() {
    long long now = 0;
    for (CustomerProducer* s : engine::FindObjectsOfType<CustomerProducer>(true)) now += s->ServedCount();
    return now;
}
}  // namespace

long long SimTimeline::ServedSoFar() const {
    long long sum = 0;
    for (long long n : servedPerWindow_) sum += n;
    const long long now = ServedByLoadedSpawners();
    // Adds what was served since the last sample without storing it. With 10 booked and seen, a
    // count of 12 gives 12; a count of 2 means new spawners, so all 2 are added, again 12.
    return sum + (now < servedSeen_ ? now : now - servedSeen_);
}

void SimTimeline::NoteServed(double t) {
    const long long now = ServedByLoadedSpawners();
    if (now < servedSeen_) servedSeen_ = 0;  // a spawner went away with its scene
    const long long fresh = now - servedSeen_;
    servedSeen_ = now;
    const size_t window = WindowOf(t);
    if (servedPerWindow_.size() <= window) servedPerWindow_.resize(window + 1, 0);
    servedPerWindow_[window] += fresh;
    if (fresh > 0 && firstServedAt_ < 0) firstServedAt_ = t;
}

void SimTimeline::Buy(double t, const std::string& kind, const std::string& what, long long price) {
    purchases_.push_back(Purchase{t, kind, what, price, PlayedLevel()});
}

void SimTimeline::NotePurchases(double t) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // A level that rose was bought at the price its last level asked (a rise
    // at no price is a station settling its starting levels, not a purchase).
    auto level = [&](const std::string& what, int now, long long nextPrice) {
        auto it = levels_.find(what);
        // With (2, 300) stored, a look that finds level 3 books an upgrade at 300, then stores
        // level 3 with its own next price.
        if (it != levels_.end() && now > it->second.first && it->second.second > 0)
            Buy(t, "upgrade", what, it->second.second);
        levels_[what] = {now, nextPrice};
    };
    ::Player* player = gm->Player();
    if (auto* mover = player ? dynamic_cast<PlayerMove2*>(player->PlayerMoveComponent()) : nullptr)
        level("player speed", mover->MoveLevel(), mover->GoldForUpgrade());
    if (::Collector* c = player ? player->Collector() : nullptr)
        level("player capacity", c->CollectorLevel(), c->GoldForUpdate());
    if (const Producer* m = ReferenceStation())
        level(dynamic_cast<const WashingMachine*>(m) ? "washing speed" : "station speed", m->NowLevel(),
              m->GoldForUpdate());
    if (::WorkerManager* staff = gm->WorkerManager()) {
        const int hired = staff->WorkerCount();
        // Hires are booked at the price read on the previous look, before they raised it: going
        // from 2 to 4 books "helper 3" and "helper 4".
        if (helpers_ >= 0)
            for (int n = helpers_; n < hired; ++n) Buy(t, "hire", "helper " + std::to_string(n + 1), hirePrice_);
        helpers_ = hired;
        mostHelpers_ = std::max(mostHelpers_, hired);
        hirePrice_ = staff->GoldForHire();
        // Without an HR the stored price is 0, and a rise from there is not booked.
        const HR* hr = engine::FindObjectOfType<HR>();
        level("staff speed", staff->WorkerSpeedLevel(), hr ? hr->RestGoldForSpeed : 0);
        level("staff capacity", staff->WorkerCapacityLevel(), hr ? hr->RestGoldForCapacity : 0);
    }
}
