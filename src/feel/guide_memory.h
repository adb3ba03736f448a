// GuideMemory: the guide's steps a player has learned (reached
// GuideFade::kTimesPerStep times), kept by name with the level's saved shop
// (ShopRecord), so that a player coming back is not taught the loop again.
// In a level opened by itself nothing is kept.
#pragma once
#include <cstdint>

#include "feel/guide_fade.h"

class GuideMemory {
public:
    // Marks the steps the saved shop of the level being played lists as
    // learned; that level is the one Note writes to.
    void Recall(GuideFade& fade);
    // Adds the steps learned since to the saved shop.
    void Note(const GuideFade& fade);

private:
    int32_t levelID_ = 0;  // 0: nothing is kept
    unsigned noted_ = 0;   // bit per GuideStep
};
