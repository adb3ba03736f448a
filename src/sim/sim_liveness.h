// SimLiveness: whether a laundry-sim run has stalled. The runner calls Sample
// after every step; it reads the game's public state and notes the last
// simulated time at which something happened: a customer served, an item
// produced (any producer's reserved output count rising: a wash, a bundle put
// down at the drop-off) or money earned (the money rising).
//
// Stalled: the run ends playing (GamePlaying), has played for at least
// kWindowSeconds, and nothing happened in its last kWindowSeconds.
#pragma once
#include <map>

class SimLiveness {
public:
    static constexpr double kWindowSeconds = 120.0;

    void Sample(double simSeconds);
    bool Stalled() const;

private:
    bool playing_ = false;
    double now_ = 0;
    double playingSince_ = -1;
    double lastActivity_ = -1;
    long long served_ = 0;
    long long money_ = 0;
    bool moneyKnown_ = false;
    std::map<const void*, int> outputs_;  // producer -> its reserved output count at the last sample
};
