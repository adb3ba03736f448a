// laundry-sim's "washedPerWindow": per washing machine (by name, those of
// every level the run played), the bundles it washed in each 2-minute window,
// counted like servedPerWindow; null for the windows before it came into play.
// A machine that was never in play (one the winning purchase brought) is left out.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "floor/washing_machine.h"
#include "platform/game_object.h"
#include "platform/world.h"
#include "sim/sim_report.h"
#include "sim/sim_timeline.h"
#include "upgrades/level_goal.h"

namespace {

constexpr long long kNotInPlay = -1;  // a window before the machine came into play (null in the report)

struct Washed {
    const engine::World* world = nullptr;
    double nextSample = 0;
    std::map<std::string, long long> seen;
    std::map<std::string, std::vector<long long>> perWindow;
};

Washed& Book() {
    static Washed book;
    return book;
}

void Note(double t) {
    engine::World* world = engine::World::Current();
    if (!world) return;
    Washed& book = Book();
    if (book.world != world) book = Washed{.world = world};  // a new run
    if (t + 1e-9 < book.nextSample) return;
    book.nextSample = t + SimTimeline::kSampleSeconds;
    const size_t window = SimTimeline::WindowOf(t);
    // A machine bought by the purchase that won the level was never in play.
    const LevelGoal* goal = engine::FindObjectOfType<LevelGoal>();
    const bool won = goal && goal->IsComplete();
    for (WashingMachine* m : engine::FindObjectsOfType<WashingMachine>()) {
        if (won && !book.perWindow.contains(m->gameObject()->name())) continue;
        const std::string& name = m->gameObject()->name();
        const long long now = m->WashedCount();
        long long& seen = book.seen[name];
        if (now < seen) seen = 0;  // another level's machine of that name
        std::vector<long long>& windows = book.perWindow[name];
        if (windows.empty()) windows.resize(window, kNotInPlay);
        if (windows.size() <= window) windows.resize(window + 1, 0);
        windows[window] += now - seen;
        seen = now;
    }
}

}  // namespace

SIM_REPORT_SAMPLER(Note);
SIM_REPORT_FIELD("washedPerWindow", [] {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& [name, windows] : Book().perWindow) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (long long n : windows) list.push_back(n == kNotInPlay ? nlohmann::ordered_json() : nlohmann::ordered_json(n));
        out[name] = list;
    }
    return out;
});
