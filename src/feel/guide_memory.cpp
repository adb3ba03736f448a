/*
 * Carries learned steps between the guide's fade and the saved shop, with noted_ marking those
 * already in the list so none is added twice.
 */
#include "feel/guide_memory.h"

#include <algorithm>

#include "data/obj_shop.h"
#include "upgrades/shop_record.h"

namespace {

// Includes Unlock, which is remembered although GuideFade::Learned does not require it.
constexpr GuideStep kSteps[] = {GuideStep::DropOff, GuideStep::Machine, GuideStep::MachineOutput,
                                GuideStep::PickUp,  GuideStep::Cash,    GuideStep::Unlock};

unsigned Bit(GuideStep step) { return 1u << static_cast<unsigned>(step); }

}  // namespace

void GuideMemory::Recall(GuideFade& fade) {
    levelID_ = ShopRecord::LevelID();
    const ObjShop* shop = ShopRecord::Find(levelID_);
    if (!shop) return;
    for (GuideStep step : kSteps)
        if (std::find(shop->guideLearned.begin(), shop->guideLearned.end(), GuideStepName(step)) !=
            shop->guideLearned.end()) {
            fade.Learn(step);
            noted_ |= Bit(step);
        }
}

void GuideMemory::Note(const GuideFade& fade) {
    for (GuideStep step : kSteps) {
        if ((noted_ & Bit(step)) || fade.Arrivals(step) < GuideFade::kTimesPerStep) continue;
        ObjShop* shop = ShopRecord::Get(levelID_);
        // Leaves before the bit is set, so the step is tried again on the next call.
        if (!shop) return;
        noted_ |= Bit(step);
        shop->guideLearned.push_back(GuideStepName(step));
    }
}
