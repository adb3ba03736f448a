// SimLiveness: whether a laundry-sim run has stalled. The runner calls Sample
// after every step; it reads the game's public state and notes the last
// simulated time at which something happened: a customer served, an item
// produced (any producer's reserved output count rising: a wash, a bundle put
// down at the drop-off) or money earned (the money rising).
//
// Stalled: the run ends playing (GamePlaying), has played for at least
// kWindowSeconds, and nothing happened in its last kWindowSeconds.
//
// The scene is searched for what to watch only every kScanSeconds (a search
// walks every component, and a grown floor has thousands): a station that
// appears is watched from the next search.
#pragma once
#include <map>
#include <vector>

#include "platform/object.h"

class CustomerProducer;
class GameController;
class GoldManager;
class Producer;

class SimLiveness {
public:
    static constexpr double kWindowSeconds = 120.0;
    static constexpr double kScanSeconds = 0.5;

    void Sample(double simSeconds);
    bool Stalled() const;

private:
    void Scan();

    double nextScan_ = 0;
    engine::Ref<GameController> controller_;
    engine::Ref<GoldManager> gold_;
    std::vector<engine::Ref<CustomerProducer>> spawners_;
    std::vector<engine::Ref<Producer>> producers_;
    bool playing_ = false;
    double now_ = 0;
    double playingSince_ = -1;
    double lastActivity_ = -1;
    long long served_ = 0;
    long long money_ = 0;
    bool moneyKnown_ = false;
    std::map<const void*, int> outputs_;  // producer -> its reserved output count at the last sample
};
