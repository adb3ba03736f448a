// The set-up every factory station shares: its areas wired to it with the
// kind they hold, and its entry in its list of the floor's producer roster
// (or one line saying why it could not register), at the shared station
// level of the factory's stations.
#pragma once
#include <string>

#include "factory/package_producer.h"
#include "factory/parts_producer.h"
#include "floor/collecting_area.h"
#include "floor/game_manager.h"
#include "floor/producer.h"
#include "floor/producer_manager.h"
#include "platform/game_object.h"
#include "platform/log.h"

inline void WireArea(CollectingArea* area, Producer* root, ECollectableItemType kind) {
    if (!area) return;
    area->SetRootProducer(root);
    area->SetCollectableItemType(kind);
}

template <class P>
void RegisterFactoryProducer(P* producer, ProducerManager::List<P>& (ProducerManager::*list)()) {
    GameManager* gm = GameManager::Instance();
    ::ProducerManager* roster = gm ? gm->ProducerManager() : nullptr;
    if (!roster) {
        engine::LogError(producer->gameObject()->name() + ": no ProducerManager to register with");
        return;
    }
    // A station unlocked later starts at the level the director's track has reached.
    const Producer* reference = nullptr;
    for (const auto& ref : roster->PartsProducersList())
        if (!reference) reference = ref.get();
    for (const auto& ref : roster->PackageProducersList())
        if (!reference) reference = ref.get();
    (roster->*list)().push_back(producer);
    const int level = reference ? reference->NowLevel() : 0;
    while (producer->NowLevel() < level && !producer->IsFullLevel()) producer->UpgradeProducer();
}
