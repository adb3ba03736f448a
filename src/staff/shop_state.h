// The shop of a level's scene as a saved record (ObjShop), both ways.
//
// ShopReader::Read fills the record's zones, upgrades, staff and floor cash from the
// scene (the guide's steps are the guide's own): a zone hidden by its unlock
// is bought (kept in the order the record already has, new ones after it), a
// zone in sight holds what has been paid into it, a zone not yet in sight
// keeps what the record says; levels and hires never fall below the
// record's (a table cut short keeps what was bought). The floor cash is
// every bundle lying on the floor or flying to the player or the coin
// counter, at the cash value.
//
// RebuildShop is run once, when the level's objects have woken and before
// any of them starts: bought zones are unlocked in the order they were
// bought (each may reveal the next), then part-paid zones get what was paid,
// then the tracks that are scene values are raised and the roster's hires
// set (the HR station clones them at its start). RebuildAfterStart raises
// the washing level once the machines have started. Names the scene does
// not have are skipped; values past its tables are held within them.
#pragma once
#include <list>
#include <optional>
#include <string>
#include <vector>

#include "data/obj_shop.h"
#include "platform/object.h"

class UnlockArea;

// A zone and its name in the record: its object's, or its parent's for a zone's inner area.
struct ShopZone {
    engine::Ref<UnlockArea> area;
    std::string name;
};
using ShopZones = std::vector<ShopZone>;

// The scene's unlock zones, inactive ones too (found once: zones are not made while playing).
ShopZones FindShopZones();
std::string ShopZoneName(const UnlockArea& zone);

// Read every frame, from the same zones each time: the zones' part is worked
// out again only when what it reads of the scene's zones, or the record's
// list, differs from a read that left the list as it was (that read would
// give the same list again).
class ShopReader {
public:
    void Read(const ShopZones& zones, ObjShop& shop);

private:
    struct Seen {
        bool live = false, activeSelf = false, inSight = false;
        int32_t price = 0, rest = 0;
        bool operator==(const Seen&) const = default;
    };
    const ShopZones* zonesOf_ = nullptr;
    std::vector<Seen> seen_, now_;
    std::optional<std::list<ObjShopZone>> settled_;  // the record's list a read left unchanged
};
void RebuildShop(const ShopZones& zones, const ObjShop& shop);
void RebuildAfterStart(const ObjShop& shop);
