#include "upgrades/station_speed.h"

#include "factory/package_producer.h"
#include "factory/parts_producer.h"
#include "floor/game_manager.h"
#include "floor/producer_manager.h"
#include "floor/washing_machine.h"
#include "upgrades/upgrade_panel.h"

namespace {

template <class P> void AddLive(std::vector<Producer*>& out, const ProducerManager::List<P>& list) {
    for (const auto& ref : list)
        if (P* p = ref.get()) out.push_back(p);
}

}  // namespace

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

Producer* ReferenceStation() {
    const std::vector<Producer*> all = SpeedStations();
    return all.empty() ? nullptr : all.front();
}

void UpgradeSpeedStations() {
    for (Producer* p : SpeedStations())
        if (!p->IsFullLevel()) p->UpgradeProducer();
}

std::string StationSpeedGives() {
    const Producer* ref = ReferenceStation();
    if (!ref) return {};
    return UpgradePanel::NextLevelText(ref->producerDatasList, ref->NowLevel(), [](const ProducerData& row) {
        return UpgradePanel::OneDecimal(row.ProduceInterval()) + "s";
    });
}
