// Everything about the player that outlives a run: the bag (the coin count is
// the money) and the progress through the levels. Owned by GameSaver, changed
// in place, stored as one JSON object by the save storage.
#pragma once
#include <cstdint>
#include <list>
#include <string>

#include "data/obj_bag.h"
#include "data/obj_base.h"
#include "data/obj_levels.h"
#include "data/obj_shop.h"

class ObjPlayer : public ObjBase {
public:
    ObjPlayer() = default;
    ObjPlayer(const ObjPlayer&) = default;
    ObjPlayer& operator=(const ObjPlayer&) = default;

    std::string name = "Player";
    std::string saveTimeStamp = "0";
    ObjBag bag;
    ObjLevels levels;
    bool soundOn = true;  // the prepare panel's sound toggle
    std::list<ObjShop> shops;  // one per level the player has built in, in creation order

    // The shop of that level, or nullptr.
    ObjShop* FindShop(int32_t levelID);
    const ObjShop* FindShop(int32_t levelID) const;
    // The shop of that level, created empty when there is none.
    ObjShop& Shop(int32_t levelID);
    // Drops the shop of that level: it is built afresh next time.
    void ForgetShop(int32_t levelID);

    // Completes the record after every load, new or stored: the time stamp, then
    // the first level and the LEVEL rows, then the ITEMS rows.
    void Init();

    bool operator==(const ObjPlayer&) const = default;
};
