/*
 * Gathers the producers of three lists into one group that is upgraded together, and describes the
 * group through its first live member. The list order, washing machines, then parts, then packing,
 * decides which station that is. Without a game manager or producer manager there are no stations,
 * and callers get an empty list, nullptr or an empty text.
 */
#include "upgrades/station_speed.h"

#include "factory/package_producer.h"
#include "factory/parts_producer.h"
#include "floor/game_manager.h"
#include "floor/producer_manager.h"
#include "floor/washing_machine.h"
#include "upgrades/upgrade_panel.h"

namespace {

// Entries whose object is gone are skipped, so the pointers handed out are not null. They are
// plain pointers, meant for use at once and not for keeping.
template <class P> void AddLive(std::vector<Producer*>& out, const ProducerManager::List<P>& list) {
    for (const auto& ref : list)
        if (P* p = ref.get()) out.push_back(p);
}

template <class P> Producer* FirstLive(const ProducerManager::List<P>& list) {
    for (const auto& ref : list)
        if (P* p = ref.get()) return p;
    return nullptr;
}

}  // namespace

// The first of SpeedStations(), without building the list: read every frame.
Producer* ReferenceStation() {
    GameManager* gm = GameManager::Instance();
    ProducerManager* producers = gm ? gm->ProducerManager() : nullptr;
    if (!producers) return nullptr;
    // The lists must be tried in the same order as SpeedStations() adds them, or the reference
    // would no longer be its first entry.
    if (Producer* p = FirstLive(producers->WashingMachinesList())) return p;
    if (Producer* p = FirstLive(producers->PartsProducersList())) return p;
    return FirstLive(producers->PackageProducersList());
}

std::vector<Producer*> SpeedStations() {
    std::vector<Producer*> out;
    GameManager* gm = GameManager::Instance();
    ProducerManager* producers = gm ? gm->ProducerManager() : nullptr;
    if (!producers) return out;
    AddLive(out, producers->WashingMachinesList());
    AddLive(out, producers->PartsProducersList());
    AddLive(out, producers->PackageProducersList());
    return out;
}

void UpgradeSpeedStations() {
    // The last-level test is made per station, so one that is already full does not hold back the
    // others.
    for (Producer* p : SpeedStations())
        if (!p->IsFullLevel()) p->UpgradeProducer();
}

std::string StationSpeedGives() {
    const Producer* ref = ReferenceStation();
    if (!ref) return {};
    // The lambda formats one data row as seconds with one decimal; NextLevelText applies it to the
    // reference's rows around its present level.
    return UpgradePanel::NextLevelText(ref->producerDatasList, ref->NowLevel(), [](const ProducerData& row) {
        return UpgradePanel::OneDecimal(row.ProduceInterval()) + "s";
    });
}
