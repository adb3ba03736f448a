// GuideMemory: the guide's steps a player has learned (reached
// GuideFade::kTimesPerStep times), kept by name with the level's saved shop
// (ShopRecord), so that a player coming back is not taught the loop again.
// In a level opened by itself nothing is kept.
#pragma once
#include "feel/guide_fade.h"

class GuideMemory {
public:
    // Marks the steps the saved shop lists as learned.
    void Recall(GuideFade& fade);
    // Adds the steps learned since to the saved shop.
    void Note(const GuideFade& fade);

private:
    unsigned noted_ = 0;  // bit per GuideStep
};
