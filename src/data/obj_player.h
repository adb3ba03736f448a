// Everything about the player that outlives a run: the bag (the coin count is
// the money) and the progress through the levels. Owned by GameSaver, changed
// in place, stored as one JSON object by the save storage.
#pragma once
#include <string>

#include "data/obj_bag.h"
#include "data/obj_base.h"
#include "data/obj_levels.h"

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

    // Completes the record after every load, new or stored: the time stamp, then
    // the first level and the LEVEL rows, then the ITEMS rows.
    void Init();

    bool operator==(const ObjPlayer&) const = default;
};
