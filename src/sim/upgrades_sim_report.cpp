// laundry-sim's "unlockAreas" and "washingMachines": what the player has
// bought and whether each machine (unlocked ones included) has washed.
#include <nlohmann/json.hpp>

#include "floor/washing_machine.h"
#include "platform/game_object.h"
#include "platform/world.h"
#include "sim/sim_report.h"
#include "staff/shop_state.h"
#include "upgrades/unlock_area.h"

// A zone counts as unlocked by its own active flag, so one merely under a hidden parent still
// reports as locked. The search has to reach inactive objects, or no bought zone would be listed.
SIM_REPORT_FIELD("unlockAreas", [] {
    // Starting from an array makes a scene without zones report [] instead of null.
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (UnlockArea* area : engine::FindObjectsOfType<UnlockArea>(true))
        out.push_back({{"name", ShopZoneName(*area)},
                       {"price", area->GoldForUnlock()},
                       {"rest", area->RestGoldForUnlock},
                       {"unlocked", !area->gameObject()->activeSelf()}});
    return out;
});

// Unlike the zones, "active" here follows the parents too: a machine switched on under a hidden
// parent reports false.
SIM_REPORT_FIELD("washingMachines", [] {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (WashingMachine* m : engine::FindObjectsOfType<WashingMachine>(true))
        out.push_back({{"name", m->gameObject()->name()},
                       {"active", m->gameObject()->activeInHierarchy()},
                       {"level", m->NowLevel()},
                       {"washed", m->WashedCount()}});
    return out;
});
