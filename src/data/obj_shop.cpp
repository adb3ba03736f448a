/*
 * Looks up zones and upgrade tracks by exact, case-sensitive name; the first match wins when names
 * repeat.
 */
#include "data/obj_shop.h"

const ObjShopZone* ObjShop::Zone(const std::string& zoneName) const {
    for (const ObjShopZone& zone : zones)
        if (zone.name == zoneName) return &zone;
    return nullptr;
}

int32_t ObjShop::Level(const std::string& trackName) const {
    for (const ObjShopTrack& track : upgrades)
        if (track.name == trackName) return track.level;
    return 0;
}
