// laundry-sim's "timeline": the run's figures every 10 simulated seconds,
// for balance charts that need more than the end of a run.
//
//   {"t": 10.0, "money": 120, "earned": 180, "served": 6, "shipped": 0,
//    "zonesBought": 0, "levelID": 3010101}
//
// money and levelID are the report's "money" and "currentLevelID" at that
// moment; earned is every coin credited so far (a rise of the money; spending
// takes nothing off); served and shipped count the whole run, levels gone
// included (customers served, boxes the trucks took); zonesBought is the
// run's unlock zones bought so far. A point is taken at the first step at or
// past each multiple of 10 s, and the report's end adds one more when the
// run stopped between two: the last point is always the run's end.
//
// Earned: through start-up every change of the coins raises an item event
// on the bus, so each rise is caught as it happens, even in a frame that
// also spends. A level opened by itself has no bus: the rises of its local
// money are added up from step to step.
#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "data/game_consts.h"
#include "data/game_saver.h"
#include "floor/gold_manager.h"
#include "flow/event_manager.h"
#include "platform/engine.h"
#include "sim/factory_timeline.h"
#include "sim/sim_report.h"
#include "sim/sim_timeline.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr double kEverySeconds = 10.0;
constexpr double kSearchSeconds = 0.5;  // between searches for the bus and the money

long long Coins() {
    GameSaver& saver = GameSaver::Instance();
    if (!saver.AlreadyLoaded()) return 0;
    const ObjItem* coin = saver.Record().bag.GetItem(GameConsts::Coin);
    return coin ? coin->count : 0;
}

class Earnings {
public:
    void Step(double t) {
        if (!bus_ && t + 1e-9 >= nextSearch_) Search(t);
        if (bus_) return;
        if (const GoldManager* gold = gold_.get()) {
            const long long money = gold->NowMoney();
            if (localKnown_ && money > local_) earned_ += money - local_;
            local_ = money;
            localKnown_ = true;
        } else {
            localKnown_ = false;
        }
    }
    long long Earned() const { return earned_; }

private:
    void Search(double t) {
        nextSearch_ = t + kSearchSeconds;
        gold_ = engine::FindObjectOfType<GoldManager>();
        EventManager* bus = engine::FindObjectOfType<EventManager>(true);  // never created here
        if (!bus) return;
        bus_ = bus;
        coins_ = Coins();
        const EventHandle handle([this](IEvent&) {
            const long long now = Coins();
            if (now > coins_) earned_ += now - coins_;
            coins_ = now;
            return true;
        });
        bus->AddListener(EEventType::Logic_AddItem, handle);
        bus->AddListener(EEventType::Logic_ReduceItem, handle);
    }

    double nextSearch_ = 0;
    engine::Ref<EventManager> bus_;
    engine::Ref<GoldManager> gold_;
    long long coins_ = 0;
    long long earned_ = 0;
    long long local_ = 0;
    bool localKnown_ = false;
};

class ReportTimeline {
public:
    void Sample(double t) {
        if (t < lastStep_) *this = ReportTimeline();  // another run in this process
        lastStep_ = t;
        earnings_.Step(t);
        if (t + 1e-6 < next_) return;
        next_ = (std::floor((t + 1e-6) / kEverySeconds) + 1) * kEverySeconds;
        points_.push_back(Point(t));
    }

    Json Report() {
        Json list = points_;
        const double end = std::max(lastStep_, 0.0);  // a run of no steps ends where it starts
        if (points_.empty() || points_.back()["t"] != Rounded(end)) list.push_back(Point(end));
        return list;
    }

private:
    static double Rounded(double t) { return std::round(t * 100) / 100; }

    Json Point(double t) const {
        return Json{{"t", Rounded(t)},
                    {"money", SimReport::Money()},
                    {"earned", earnings_.Earned()},
                    {"served", SimTimeline::Current().ServedSoFar()},
                    {"shipped", FactoryTimeline::Current().RunTotals()[FactoryTimeline::BoxesShipped]},
                    {"zonesBought", SimTimeline::Current().Count("unlock")},
                    {"levelID", SimReport::CurrentLevelID()}};
    }

    double lastStep_ = -1;
    double next_ = 0;
    Earnings earnings_;
    Json points_ = Json::array();
};

ReportTimeline& Timeline() {
    static ReportTimeline timeline;
    return timeline;
}

}  // namespace

SIM_REPORT_SAMPLER([](double simSeconds) { Timeline().Sample(simSeconds); });
SIM_REPORT_FIELD("timeline", [] { return Timeline().Report(); });
