// MoneyCollector: the player's cash sensor. A cash bundle touching it stops
// being a physical body and flies onto the carrier (shrinking to nothing),
// its flight retargeted every frame at the carrier's position plus
// PickMoneyOffset with the time left; it is taken (credited once) when it
// comes within 1 unit of the carrier or its time is up. Touching a bundle
// of a cash pile takes the whole pile.
#pragma once
#include <unordered_set>

#include "platform/engine.h"

class Collector;
class CollectableItem;

class MoneyCollector : public engine::Component {
    ENGINE_COMPONENT(MoneyCollector)

    // Set by the player's collector when it is created.
    engine::Ref<Collector> collector;

    // Bundles flying to the carrier now.
    int FlightsInProgress() const { return flights_; }

    void OnTriggerEnter(engine::Collider& other) override;
    void Reflect(engine::Reflector& r) override;

private:
    void Take(CollectableItem* item);
    engine::Routine FlyToPerson(engine::Ref<CollectableItem> item);
    int flights_ = 0;
    std::unordered_set<const CollectableItem*> flying_;  // each bundle flies once
};
