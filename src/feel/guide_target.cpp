/*
 * Turns the state of the shop floor into one next target for the player, in two separate steps.
 * ReadGuideView copies positions, counts, prices and money out of the live objects into a
 * GuideView, and ChooseGuideTarget decides from that plain data alone. GuideBuySources::Find
 * gathers the zones and stations beforehand, inactive ones included, and the read filters them by
 * their state at that moment. The choice is a chain of early returns, so the order of its tests is
 * the order of priority.
 */
#include "feel/guide_target.h"

#include <algorithm>
#include <cmath>

#include "customers/counter_producer.h"
#include "customers/new_counter_producer.h"
#include "floor/collectable_item.h"
#include "floor/collector.h"
#include "floor/game_manager.h"
#include "floor/gold_manager.h"
#include "floor/loose_cash.h"
#include "floor/player.h"
#include "floor/producer_manager.h"
#include "floor/washing_machine.h"
#include "platform/world.h"
#include "upgrades/director.h"
#include "upgrades/unlock_area.h"

namespace {

// Distance on the floor plane: y is left out, so a difference in height does not make a bundle
// count as farther.
float FlatDistance(engine::Vector3 a, engine::Vector3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

// The entry of `items` for which `better(candidate, best)` holds against all others; null when empty.
template <class T, class Better> const T* Best(const std::vector<T>& items, Better better) {
    // The result points into `items` and holds only while that vector is unchanged. With a strict
    // comparison the first of equal entries stays, so a tie goes by list order.
    const T* best = nullptr;
    for (const T& item : items)
        if (!best || better(item, *best)) best = &item;
    return best;
}

// A station without an input or output area keeps the default position for it; the counts are read
// either way.
GuideView::Station StationOf(const Producer& p) {
    GuideView::Station s;
    if (p.inputArea) s.input = p.GetInputAreaPosition();
    if (p.outputArea) s.output = p.GetOutputAreaPosition();
    s.inputCount = p.NowInputAreaCount();
    s.inputMax = p.MaxInputAreaCount();
    s.outputCount = p.NowOutputAreaCount();
    return s;
}

template <class T> void AddStations(const std::vector<engine::Ref<T>>& list, std::vector<GuideView::Station>& out) {
    // Null and disabled producers are left out, so an index in `out` need not match the one in the
    // producer's own list.
    for (const engine::Ref<T>& ref : list)
        if (const T* p = ref.get(); p && p->isActiveAndEnabled()) out.push_back(StationOf(*p));
}

}  // namespace

const char* GuideStepName(GuideStep step) {
    switch (step) {
        case GuideStep::None: return "None";
        case GuideStep::DropOff: return "DropOff";
        case GuideStep::Machine: return "Machine";
        case GuideStep::MachineOutput: return "MachineOutput";
        case GuideStep::PickUp: return "PickUp";
        case GuideStep::Cash: return "Cash";
        case GuideStep::Unlock: return "Unlock";
    }
    return "None";
}

GuideTarget ChooseGuideTarget(const GuideView& v) {
    using Station = GuideView::Station;
    // Dirty clothes win when both kinds are carried; without any machine the clean ones are tried
    // next.
    if (v.carriedDirty > 0) {
        const Station* m = Best(v.machines, [](const Station& a, const Station& b) {
            // Room counts before load: a machine at 5 of 8 beats one at 3 of 3, although it holds
            // more.
            if (a.InputFull() != b.InputFull()) return !a.InputFull();
            return a.inputCount < b.inputCount;
        });
        if (m) return {GuideStep::Machine, m->input};
    }
    if (v.carriedClean > 0) {
        // Only fullness is compared, so among counters with room the first in the list wins, and
        // when all are full the first of all.
        const Station* p = Best(v.pickUps, [](const Station& a, const Station& b) { return !a.InputFull() && b.InputFull(); });
        if (p) return {GuideStep::PickUp, p->input};
    }
    // Clothes in hand but no station for them give no target; the steps below are for empty hands.
    if (v.carriedDirty > 0 || v.carriedClean > 0) return {};
    const engine::Vector3* cash = Best(v.cash, [&](const engine::Vector3& a, const engine::Vector3& b) {
        return FlatDistance(a, v.player) < FlatDistance(b, v.player);
    });
    if (cash) return {GuideStep::Cash, *cash};
    const GuideView::Buy* buy = Best(v.buys, [](const GuideView::Buy& a, const GuideView::Buy& b) { return a.price < b.price; });
    // Testing the cheapest is enough: if the money does not reach it, it reaches no other.
    if (buy && buy->price <= v.money) return {GuideStep::Unlock, buy->position};
    // Takes the first machine with something in its output, not the fullest or nearest.
    if (std::any_of(v.pickUps.begin(), v.pickUps.end(), [](const Station& p) { return !p.InputFull(); }))
        for (const Station& m : v.machines)
            if (m.outputCount > 0) return {GuideStep::MachineOutput, m.output};
    const Station* drop = Best(v.dropOffs, [](const Station& a, const Station& b) { return a.outputCount > b.outputCount; });
    // The last resort, given even when the fullest drop-off has nothing lying in it.
    if (drop) return {GuideStep::DropOff, drop->output};
    return {};
}

GuideBuySources GuideBuySources::Find() {
    GuideBuySources found;
    for (UnlockArea* zone : engine::FindObjectsOfType<UnlockArea>(true)) found.zones.emplace_back(zone);
    for (Director* station : engine::FindObjectsOfType<Director>(true)) found.stations.emplace_back(station);
    return found;
}

namespace {

// What FindObjectsOfType without inactive ones would have returned.
bool Live(const engine::Component* c) {
    // An object queued for destruction still exists for now, so being active is not enough.
    return c && c->gameObject()->activeInHierarchy() && !c->gameObject()->destroyQueued();
}

}  // namespace

void ReadGuideView(const GameManager* registry, const GuideBuySources& buys, GuideView& v) {
    // Everything is reset before the early return below, so a missing player or registry cannot
    // leave the last frame's targets in the view.
    v.player = {};
    v.carriedDirty = v.carriedClean = 0;
    v.money = 0;
    for (auto* list : {&v.dropOffs, &v.machines, &v.pickUps}) list->clear();
    v.cash.clear();
    v.buys.clear();
    ::Player* player = registry ? registry->Player() : nullptr;
    ::ProducerManager* producers = registry ? registry->ProducerManager() : nullptr;
    if (!player || !producers) return;
    v.player = player->transform()->position();
    if (const ::Collector* c = player->Collector())
        for (const auto& ref : c->CollectedItemList())
            if (const engine::GameObject* go = ref.get())
                if (const auto* item = go->GetComponent<CollectableItem>()) {
                    // The comparison adds 1 or 0; items of other types count in neither sum.
                    v.carriedDirty += item->CollectableItemType() == ECollectableItemType::DirtyCloth;
                    v.carriedClean += item->CollectableItemType() == ECollectableItemType::CleanCloth;
                }
    if (const GoldManager* gold = registry->GoldManager()) v.money = gold->NowMoney();
    AddStations(producers->CounterProducersList(), v.dropOffs);
    AddStations(producers->WashingMachinesList(), v.machines);
    AddStations(producers->NewCounterProducersList(), v.pickUps);
    for (const engine::Ref<UnlockArea>& ref : buys.zones) {
        const UnlockArea* zone = ref.get();
        if (Live(zone) && zone->RestGoldForUnlock > 0)
            v.buys.push_back({zone->transform()->position(), zone->RestGoldForUnlock});
    }
    for (const engine::Ref<Director>& ref : buys.stations) {
        const Director* station = ref.get();
        if (!Live(station)) continue;
        // One station can add up to three buys at the same spot. With {full, 50}, {not full, 80}
        // and {not full, 0}, only the one for 80 is added.
        const std::pair<bool, int> offers[] = {{station->IsFullSpeed(), station->RestGoldForSpeed},
                                               {station->IsFullCapacity(), station->RestGoldForCapacity},
                                               {station->IsFullWahsing(), station->RestGoldForWashing}};
        const engine::Vector3 at = station->showUIZone ? station->showUIZone->transform()->position()
                                                       : station->transform()->position();
        for (const auto& [full, price] : offers)
            if (!full && price > 0) v.buys.push_back({at, price});
    }
    v.cash = LooseCash::Current().positions();
}
