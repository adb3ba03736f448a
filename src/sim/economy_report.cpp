// laundry-sim's "coinsCredited" and "earnedPerWindow": the coins cash
// brought in over the whole run (the World's CoinBook, across levels) and
// per 2-minute window, counted like servedPerWindow: window w holds
// (120 w, 120 (w + 1)].
#include <vector>

#include <nlohmann/json.hpp>

#include "floor/coin_book.h"
#include "platform/world.h"
#include "sim/sim_report.h"
#include "sim/sim_timeline.h"

namespace {

struct Earnings {
    const engine::World* world = nullptr;
    long long seen = 0;
    std::vector<long long> perWindow;
};

Earnings& Book() {
    static Earnings book;
    return book;
}

void Note(double t) {
    engine::World* world = engine::World::Current();
    if (!world) return;
    Earnings& book = Book();
    if (book.world != world) book = Earnings{.world = world};  // a new run
    const long long now = CoinBook::Current().credited();
    const size_t window = SimTimeline::WindowOf(t);
    if (book.perWindow.size() <= window) book.perWindow.resize(window + 1, 0);
    book.perWindow[window] += now - book.seen;
    book.seen = now;
}

}  // namespace

SIM_REPORT_SAMPLER(Note);
SIM_REPORT_FIELD("coinsCredited", [] { return nlohmann::ordered_json(CoinBook::Current().credited()); });
SIM_REPORT_FIELD("earnedPerWindow", [] { return nlohmann::ordered_json(Book().perWindow); });
