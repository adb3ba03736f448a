// ShopGrower: laundry-sim's --grown. Brings the loaded level to its fully
// grown state at no cost, one step at a time as the game allows it, and
// switches its goal off so that play goes on in the grown shop: every
// unlock zone in sight is paid and unlocked (each reveals the next), and
// once the HR station is up it hires until the roster is full. Done when no
// zone is left and nobody more can be hired; a level without zones and
// staff is done at once. Every level loaded is grown in turn (a new active
// scene starts it afresh). Used by the whole-shop benchmark too.
#pragma once
#include <string>

class ShopGrower {
public:
    // Before a step; true once the shop is fully grown.
    bool Step();
    bool Done() const { return done_; }

private:
    bool done_ = false;
    std::string scene_;  // the level being grown
    int hrFrames_ = 0;  // steps since the HR station came into play
};
