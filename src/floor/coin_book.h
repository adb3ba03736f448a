// CoinBook: the coins the floor's money manager credited for cash taken in
// this World, over every level it loaded (a scene change keeps the book).
// Spending is not in it: money = what it started at + credited - spent.
#pragma once
#include "platform/world.h"

class CoinBook final : public engine::WorldSystem {
public:
    static CoinBook& Current() { return engine::World::Current()->GetSystem<CoinBook>(); }

    long long credited() const { return credited_; }
    void Credit(long long coins) { credited_ += coins; }

private:
    long long credited_ = 0;
};
