// The report keys of a shop run: customers and cash, the books of the
// producers, where the player stands, and the timeline of the run
// (sim_timeline.h).
#include <cmath>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "customers/counter_producer.h"
#include "customers/customer_producer.h"
#include "customers/new_counter_producer.h"
#include "factory/truck_producer.h"
#include "floor/collectable_item.h"
#include "floor/game_manager.h"
#include "floor/gold_manager.h"
#include "floor/producer_consistency.h"
#include "platform/engine.h"
#include "player/player_move2.h"
#include "sim/autopilot.h"
#include "sim/sim_report.h"
#include "sim/sim_timeline.h"

namespace {

using Json = nlohmann::ordered_json;

// The counters keep their own rules: the drop-off counter lists an item from
// the hand-over (before it lands) and the pick-up counter's customers take
// items without using up a landed count.
bool CountsConsistent() {
    bool ok = true;
    for (engine::Component* comp : engine::World::Current()->allComponents()) {
        auto* p = dynamic_cast<Producer*>(comp);
        if (!p || !p->gameObject()->activeInHierarchy()) continue;
        // Both counters are Producers too, so they must be picked out before the general check in
        // the last branch, whose rules they don't follow.
        if (auto* drop = dynamic_cast<CounterProducer*>(p)) {
            int listed = static_cast<int>(drop->OutputAreaItemList().size());
            // A listed item whose object is gone makes the books inconsistent, even if the numbers
            // agree.
            for (auto& ref : drop->OutputAreaItemList()) ok = ok && ref.get();
            // The list must match the expression count exactly, the landed count may lag behind
            // it, and the predicted count may run ahead. With 5 listed, an expression count of 5,
            // 3 landed and 6 predicted passes; 6 landed fails.
            ok = ok && listed == drop->ExpressionOutputCount() && drop->NowOutputAreaCount() >= 0 &&
                 drop->NowOutputAreaCount() <= drop->ExpressionOutputCount() &&
                 drop->PredictOutputCount() >= drop->ExpressionOutputCount();
        } else if (auto* pick = dynamic_cast<NewCounterProducer*>(p)) {
            // Here the list is held against the count of the input area itself, which must also
            // stay between 0 and the area's maximum.
            int listed = static_cast<int>(pick->InputAreaItemList().size());
            for (auto& ref : pick->InputAreaItemList()) ok = ok && ref.get();
            ok = ok && listed == pick->NowInputAreaCount() && pick->NowInputAreaCount() >= 0 &&
                 pick->NowInputAreaCount() <= pick->MaxInputAreaCount();
        } else {
            std::vector<std::string> problems;
            // Check stands before the && so that it runs for every such producer, even after an
            // earlier failure. Only its verdict is used; the problem texts are dropped.
            ok = ProducerConsistency::Check(*p, problems) && ok;
        }
    }
    return ok;
}

// Of the loaded level: the cash its pick-up counters and trucks threw out, less what still lies about.
long long BundlesCollected() {
    // Nothing counts pick-ups directly; they are inferred. If 12 bundles were thrown and two items
    // holding 3 and 1 still lie there, 8 were collected.
    long long thrown = 0;
    // Inactive producers are included, since what they threw out earlier may already be collected.
    for (NewCounterProducer* p : engine::FindObjectsOfType<NewCounterProducer>(true)) thrown += p->CashThrown();
    for (TruckProducer* t : engine::FindObjectsOfType<TruckProducer>(true)) thrown += t->BundlesThrown();
    long long lying = 0;
    for (engine::GameObject* go : engine::World::Current()->objects()) {
        // Items inactive or queued for destruction no longer count as lying, so their bundles pass
        // for collected.
        if (!go || go->destroyQueued() || !go->activeInHierarchy()) continue;
        auto* item = go->GetComponent<CollectableItem>();
        // One item can stand for several bundles, so its Bundles() is added rather than 1. An item
        // already collected is left out even while its object is still active.
        if (item && !item->IsCollected() && item->CollectableItemType() == ECollectableItemType::Money)
            lying += item->Bundles();
    }
    return thrown - lying;
}

// Sums the spawners loaded now, inactive ones included. Unlike the timeline's "served", it does
// not carry over the customers of levels that are gone.
long long CustomersServed() {
    long long n = 0;
    for (CustomerProducer* s : engine::FindObjectsOfType<CustomerProducer>(true)) n += s->ServedCount();
    return n;
}

// Gives null, not 0, when there is no game manager or it has no gold manager, so a missing value
// can be told from a real zero.
nlohmann::ordered_json CashValueField() {
    GameManager* gm = GameManager::Instance();
    ::GoldManager* gold = gm ? gm->GoldManager() : nullptr;
    return gold ? nlohmann::ordered_json(gold->CashValue()) : nlohmann::ordered_json();
}

}  // namespace

SIM_REPORT_FIELD("customersServed", [] { return nlohmann::ordered_json(CustomersServed()); });
SIM_REPORT_FIELD("bundlesCollected", [] { return nlohmann::ordered_json(BundlesCollected()); });
SIM_REPORT_FIELD("cashValue", [] { return CashValueField(); });
// Null means that no start money was set, which differs from a start money of 0.
SIM_REPORT_FIELD("startMoney", [] {
    return Autopilot::HasStartMoney() ? nlohmann::ordered_json(Autopilot::StartMoney()) : nlohmann::ordered_json();
});
SIM_REPORT_FIELD("countsConsistent", [] { return nlohmann::ordered_json(CountsConsistent()); });

// World position as [x, y, z], or null when no active player mover is found.
SIM_REPORT_FIELD("playerPosition", [] {
    PlayerMove2* mover = engine::FindObjectOfType<PlayerMove2>();
    if (!mover) return nlohmann::ordered_json();
    const engine::Vector3 p = mover->transform()->position();
    return nlohmann::ordered_json::array({p.x, p.y, p.z});
});

namespace {

// A negative time means the moment never came and becomes null. Others are rounded to a tenth of a
// second: 12.34 gives 12.3.
Json Seconds(double t) { return t < 0 ? Json() : Json(std::round(t * 10) / 10); }

// Keeps the order of the moments given; with none, the result is an empty array rather than null.
Json LevelMoments(const std::vector<SimTimeline::LevelMoment>& moments) {
    Json list = Json::array();
    for (const SimTimeline::LevelMoment& m : moments) list.push_back(Json{{"levelID", m.level}, {"at", Seconds(m.at)}});
    return list;
}

}  // namespace

SIM_REPORT_FIELD("firstServedAt", [] { return Seconds(SimTimeline::Current().FirstServedAt()); });
SIM_REPORT_FIELD("levelWonAt", [] { return Seconds(SimTimeline::Current().LevelWonAt()); });
SIM_REPORT_FIELD("servedPerWindow", [] { return Json(SimTimeline::Current().ServedPerWindow()); });
// One entry per purchase, in the timeline's order. The counts of unlocks and upgrades below come
// from the timeline's Count by kind, not from this list.
SIM_REPORT_FIELD("purchases", [] {
    Json list = Json::array();
    for (const SimTimeline::Purchase& p : SimTimeline::Current().Purchases())
        list.push_back(Json{{"at", Seconds(p.at)}, {"kind", p.kind}, {"what", p.what}, {"price", p.price}, {"level", p.level}});
    return list;
});
SIM_REPORT_FIELD("levelsStarted", [] { return LevelMoments(SimTimeline::Current().LevelsStarted()); });
SIM_REPORT_FIELD("levelsWon", [] { return LevelMoments(SimTimeline::Current().LevelsWon()); });
SIM_REPORT_FIELD("unlocksBought", [] { return Json(SimTimeline::Current().Count("unlock")); });
SIM_REPORT_FIELD("upgradesBought", [] { return Json(SimTimeline::Current().Count("upgrade")); });
// A negative maximum becomes null, while 0 is reported as 0.
SIM_REPORT_FIELD("helpersHired", [] {
    const int most = SimTimeline::Current().MostHelpers();
    return most < 0 ? Json() : Json(most);
});
