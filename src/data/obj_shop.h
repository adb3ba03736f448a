// The shop the player has built in one level, so that loading the level
// again shows it as it was left: the unlock zones (bought, in the order they
// were bought, or partly paid), the level of each upgrade track bought at the
// stations, the staff hired, the guide steps learned and the cash that lay on
// the floor at the last save (credited when the level is next loaded).
// Machines' contents and what is carried start afresh.
//
// Names are the scene's: a zone by its object's name, a track by the
// station button that sells it ("playerSpeed", "staffCapacity"...). The
// record keeps what the player bought; the scene decides what it means, so
// values the scene cannot take (a level past the table, a zone it lacks)
// are brought into range or skipped when the shop is rebuilt.
#pragma once
#include <cstdint>
#include <list>
#include <string>
#include <vector>

class ObjShopZone {
public:
    std::string name;
    int32_t paid = 0;     // money paid into it so far
    bool bought = false;  // paid in full and unlocked

    bool operator==(const ObjShopZone&) const = default;
};

class ObjShopTrack {
public:
    std::string name;
    int32_t level = 0;

    bool operator==(const ObjShopTrack&) const = default;
};

class ObjShop {
public:
    int32_t levelID = 0;
    std::list<ObjShopZone> zones;  // the bought ones first, in the order they were bought
    std::list<ObjShopTrack> upgrades;
    int32_t staffHired = 0;
    std::vector<std::string> guideLearned;  // names of the guide's steps
    int32_t floorCash = 0;                  // money lying on the floor at the last save

    const ObjShopZone* Zone(const std::string& zoneName) const;
    // The track's level; 0 when the shop has none of that name.
    int32_t Level(const std::string& trackName) const;

    bool operator==(const ObjShop&) const = default;
};
