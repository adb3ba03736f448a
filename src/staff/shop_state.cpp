#include "staff/shop_state.h"

#include <algorithm>
#include <climits>

#include "floor/collector.h"
#include "floor/game_manager.h"
#include "floor/gold_manager.h"
#include "floor/loose_cash.h"
#include "floor/money_collector.h"
#include "floor/player.h"
#include "platform/engine.h"
#include "staff/shop_tracks.h"
#include "staff/worker_manager.h"
#include "upgrades/unlock_area.h"

namespace {

UnlockArea* Named(const ShopZones& zones, const std::string& name) {
    for (const ShopZone& z : zones)
        if (z.name == name) return z.area.get();
    return nullptr;
}

int32_t FloorCash() {
    GameManager* gm = GameManager::Instance();
    const ::GoldManager* gold = gm ? gm->GoldManager() : nullptr;
    if (!gold) return 0;
    long long bundles = LooseCash::Current().count() + gold->FlightsInProgress();
    const ::Player* player = gm->Player();
    const ::Collector* collector = player ? player->Collector() : nullptr;
    if (const MoneyCollector* sensor = collector ? collector->moneyCollector.get() : nullptr)
        bundles += sensor->FlightsInProgress();
    return static_cast<int32_t>(std::min<long long>(bundles * gold->CashValue(), INT32_MAX));
}

// A zone of the record as ReadShop would write it; the name is the record's or the scene's own.
struct ZoneEntry {
    const std::string* name;
    int32_t paid;
    bool bought;
};

bool Listed(const std::vector<ZoneEntry>& list, const std::string& name) {
    return std::any_of(list.begin(), list.end(), [&](const ZoneEntry& e) { return *e.name == name; });
}

bool Same(const std::vector<ZoneEntry>& next, const std::list<ObjShopZone>& zones) {
    if (next.size() != zones.size()) return false;
    auto it = zones.begin();
    for (const ZoneEntry& e : next) {
        if (it->bought != e.bought || it->paid != e.paid || it->name != *e.name) return false;
        ++it;
    }
    return true;
}

}  // namespace

ShopZones FindShopZones() {
    ShopZones zones;
    for (UnlockArea* zone : engine::FindObjectsOfType<UnlockArea>(true)) zones.push_back({zone, ShopZoneName(*zone)});
    return zones;
}

std::string ShopZoneName(const UnlockArea& zone) {
    const engine::Transform* parent = zone.transform()->parent();
    return parent ? parent->gameObject()->name() : zone.gameObject()->name();
}

namespace {

// The zones' part of a read; whether the list changed.
bool ReadZones(const ShopZones& zones, std::list<ObjShopZone>& record) {
    // Worked out as entries first: read every frame, the record's list mostly stays as it was and is
    // only rebuilt when it changes.
    std::vector<ZoneEntry> next;
    next.reserve(record.size() + zones.size());
    // Bought stays bought, in the order bought; the newly bought follow.
    for (const ObjShopZone& z : record)
        if (z.bought) next.push_back({&z.name, z.paid, true});
    for (const ShopZone& z : zones)
        if (const UnlockArea* area = z.area.get(); area && !area->gameObject()->activeSelf() && !Listed(next, z.name))
            next.push_back({&z.name, area->GoldForUnlock(), true});
    // Then what was paid into the others: read from those in sight, kept for the rest.
    for (const ObjShopZone& z : record) {
        const UnlockArea* area = Named(zones, z.name);
        if (!z.bought && !Listed(next, z.name) && (!area || !area->gameObject()->activeInHierarchy()))
            next.push_back({&z.name, z.paid, false});
    }
    for (const ShopZone& z : zones) {
        const UnlockArea* area = z.area.get();
        if (!area || !area->gameObject()->activeInHierarchy()) continue;
        const int32_t in = area->GoldForUnlock() - area->RestGoldForUnlock;
        if (in > 0 && !Listed(next, z.name)) next.push_back({&z.name, in, false});
    }
    if (Same(next, record)) return false;
    std::list<ObjShopZone> rebuilt;
    for (const ZoneEntry& e : next) rebuilt.push_back({*e.name, e.paid, e.bought});
    record = std::move(rebuilt);
    return true;
}

// The rest of a read: the tracks, the hires and the floor cash.
void ReadTracksAndStaff(ObjShop& shop) {
    for (const ShopTrack& track : kShopTracks) {
        const int level = track.Level();
        if (level < 0) continue;
        auto it = std::find_if(shop.upgrades.begin(), shop.upgrades.end(),
                               [&](const ObjShopTrack& t) { return t.name == track.name; });
        if (it == shop.upgrades.end()) it = shop.upgrades.insert(shop.upgrades.end(), {track.name, 0});
        it->level = std::max(it->level, level);  // what was bought stays bought, whatever the tables hold now
    }
    GameManager* gm = GameManager::Instance();
    if (const ::WorkerManager* roster = gm ? gm->WorkerManager() : nullptr)
        shop.staffHired = std::max(shop.staffHired, roster->WorkerCount());
    shop.floorCash = FloorCash();
}

}  // namespace

void ShopReader::Read(const ShopZones& zones, ObjShop& shop) {
    now_.clear();
    for (const ShopZone& z : zones) {
        const UnlockArea* area = z.area.get();
        now_.push_back(area ? Seen{true, area->gameObject()->activeSelf(), area->gameObject()->activeInHierarchy(),
                                   area->GoldForUnlock(), area->RestGoldForUnlock}
                            : Seen{});
    }
    const bool same = settled_ && zonesOf_ == &zones && now_ == seen_ && shop.zones == *settled_;
    if (!same) {
        const bool changed = ReadZones(zones, shop.zones);
        zonesOf_ = &zones;
        seen_.swap(now_);
        if (changed) settled_.reset();
        else settled_ = shop.zones;
    }
    ReadTracksAndStaff(shop);
}

void RebuildShop(const ShopZones& zones, const ObjShop& shop) {
    for (const ObjShopZone& z : shop.zones)
        if (UnlockArea* area = z.bought ? Named(zones, z.name) : nullptr) area->RestoreBought();
    for (const ObjShopZone& z : shop.zones)
        if (UnlockArea* area = z.bought ? nullptr : Named(zones, z.name))
            if (area->gameObject()->activeSelf()) area->RestorePaid(z.paid);
    for (const ShopTrack& track : kShopTracks)
        if (!track.afterStart) track.Raise(shop.Level(track.name));
    GameManager* gm = GameManager::Instance();
    if (::WorkerManager* roster = gm ? gm->WorkerManager() : nullptr) {
        // Within the hiring table (N rows allow N - 1 hires); never fewer than the scene's own.
        const int most = static_cast<int>(roster->workerDatasList.size()) - 1;
        if (most >= 0) roster->workerCount = std::clamp(std::max(roster->workerCount, shop.staffHired), 0, most);
    }
}

void RebuildAfterStart(const ObjShop& shop) {
    for (const ShopTrack& track : kShopTracks)
        if (track.afterStart) track.Raise(shop.Level(track.name));
}
