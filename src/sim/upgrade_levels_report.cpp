// laundry-sim's "upgradeLevels": the level of each upgrade track the
// stations sell, by name (shop_tracks.h), for the tracks the level has.
#include <nlohmann/json.hpp>

#include "sim/sim_report.h"
#include "staff/shop_tracks.h"

SIM_REPORT_FIELD("upgradeLevels", [] {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const ShopTrack& track : kShopTracks)
        if (const int level = track.Level(); level >= 0) out[track.name] = level;
    return out;
});
