/*
 * Finds the first long stretch of play in which nothing was served or shipped. Sample adds up
 * customers served and boxes swallowed through the refs that Scan renews from time to time, and
 * restarts the span whenever the sum rises. Once a span lasts kWindowSeconds, its start goes into
 * stalledAt_, which later spans leave alone.
 */
#include "sim/sim_liveness.h"

#include "customers/customer_producer.h"
#include "factory/truck_producer.h"
#include "floor/game_manager.h"
#include "flow/game_controller.h"
#include "platform/engine.h"

void SimLiveness::Scan() {
    controller_ = engine::FindObjectOfType<GameController>(true);
    floor_ = engine::FindObjectOfType<GameManager>();
    spawners_.clear();
    for (CustomerProducer* s : engine::FindObjectsOfType<CustomerProducer>(true)) spawners_.emplace_back(s);
    trucks_.clear();
    for (TruckProducer* t : engine::FindObjectsOfType<TruckProducer>(true)) trucks_.emplace_back(t);
}

bool SimLiveness::Playing() const {
    const GameManager* floor = floor_.get();
    if (!floor || !floor->gameObject()->activeInHierarchy()) return false;
    if (!floor->IsStartGameEntered) return true;  // a level opened by itself plays at once
    const GameController* controller = controller_.get();
    return controller && controller->GameState() == EGameState::GamePlaying;
}

long long SimLiveness::Made() const {
    long long made = 0;
    // A station may vanish between two scans, so each ref is checked before use.
    for (const auto& ref : spawners_)
        if (const CustomerProducer* s = ref.get()) made += s->ServedCount();
    for (const auto& ref : trucks_)
        if (const TruckProducer* t = ref.get()) made += t->BoxesSwallowed();
    return made;
}

void SimLiveness::Sample(double simSeconds) {
    if (simSeconds + 1e-9 >= nextScan_) {
        Scan();
        nextScan_ = simSeconds + kScanSeconds;
    }
    const long long made = Made();
    const bool more = made > made_;
    made_ = made;  // a total that fell belongs to another level's stations
    if (!Playing()) {
        // Time outside play doesn't count: the span starts from zero when play resumes.
        spanStart_ = -1;
        return;
    }
    if (spanStart_ < 0 || more) spanStart_ = simSeconds;
    // Keeps when the span began, not when it was found too long.
    if (stalledAt_ < 0 && simSeconds - spanStart_ >= kWindowSeconds - 1e-9) stalledAt_ = spanStart_;
}
