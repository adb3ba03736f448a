/*
 * Fills in a player record after loading and finds its per-level shops by linear search over a
 * list, whose nodes stay put, so a returned shop pointer or reference survives later additions.
 */
#include "data/obj_player.h"

#include <chrono>

namespace {

// Milliseconds since 1970-01-01 00:00 UTC, to the nearest millisecond.
std::string NowTimeStamp() {
    using namespace std::chrono;
    const auto now = system_clock::now().time_since_epoch();
    return std::to_string(round<milliseconds>(now).count());
}

}  // namespace

void ObjPlayer::Init() {
    saveTimeStamp = NowTimeStamp();
    levels.Init();
    bag.Init();
}

ObjShop* ObjPlayer::FindShop(int32_t levelID) {
    // The const overload does the search; casting its result back is valid because this object is
    // not const here.
    return const_cast<ObjShop*>(static_cast<const ObjPlayer*>(this)->FindShop(levelID));
}

const ObjShop* ObjPlayer::FindShop(int32_t levelID) const {
    for (const ObjShop& shop : shops)
        if (shop.levelID == levelID) return &shop;
    return nullptr;
}

ObjShop& ObjPlayer::Shop(int32_t levelID) {
    if (ObjShop* shop = FindShop(levelID)) return *shop;
    ObjShop& shop = shops.emplace_back();
    shop.levelID = levelID;
    return shop;
}

void ObjPlayer::ForgetShop(int32_t levelID) {
    shops.remove_if([levelID](const ObjShop& shop) { return shop.levelID == levelID; });
}
