// SimLiveness: whether a laundry-sim run has stalled. The runner calls Sample
// before every step and once after the last; it reads the game's public
// state and notes the last simulated time at which the level in play made
// something: a customer served or a box shipped.
//
// Stalled: some kWindowSeconds of play went by with nothing made. Play is
// the game state GamePlaying when the level was entered through the game's
// flow, and any loaded level floor when the level was opened by itself
// (--scene). A span of play starts again after every pause of play (a won
// level moving on, a panel). The first stall is kept: a run that stood
// still for a while and then recovered still reads stalled, with the start
// of that dead span as StalledAt.
//
// The scene is searched for what to watch only every kScanSeconds (a search
// walks every component, and a grown floor has thousands): a station that
// appears is watched from the next search.
#pragma once
#include <vector>

#include "platform/object.h"

class CustomerProducer;
class GameController;
class GameManager;
class TruckProducer;

class SimLiveness {
public:
    static constexpr double kWindowSeconds = 120.0;
    static constexpr double kScanSeconds = 0.5;

    void Sample(double simSeconds);
    bool Stalled() const { return stalledAt_ >= 0; }
    double StalledAt() const { return stalledAt_; }  // < 0: never stalled

private:
    void Scan();
    bool Playing() const;
    long long Made() const;

    double nextScan_ = 0;
    engine::Ref<GameController> controller_;
    engine::Ref<GameManager> floor_;
    std::vector<engine::Ref<CustomerProducer>> spawners_;
    std::vector<engine::Ref<TruckProducer>> trucks_;
    double spanStart_ = -1;  // the later of the start of play and the last thing made; < 0: not playing
    long long made_ = 0;
    double stalledAt_ = -1;
};
