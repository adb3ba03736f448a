// The first shop played by the autopilot on several seeds at once (one
// child process each): every whole 2-minute window of play serves someone,
// the first customer is served within half a minute, the shop grows by
// purchases, and the books balance (the figures' targets are the balance
// targets of assets/balance/targets.json). A stall fails here even when the total
// would look fine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/balance_targets.h"
#include "support/shop_report.h"
#include "support/sim_process.h"

using namespace sim_test;

namespace {

constexpr int kSeconds = 960;  // eight whole windows
const std::vector<int> kSeeds = {1, 2, 3, 4, 5};

class ShopLivenessTest : public SimTest {};

}  // namespace

TEST_F(ShopLivenessTest, EveryWindowServesCustomersOnEverySeed) {
    const std::vector<SimRun> runs = RunAutopilotSeeds(dir, kSeeds, kSeconds);
    for (size_t i = 0; i < kSeeds.size(); ++i) {
        const int seed = kSeeds[i];
        SCOPED_TRACE("seed " + std::to_string(seed));
        const SimRun& run = runs[i];
        ASSERT_EQ(run.exitCode, 0) << run.err.substr(run.err.size() > 2000 ? run.err.size() - 2000 : 0);
        const nlohmann::json r = ReadJson(dir / ("seed" + std::to_string(seed) + ".json"));
        ASSERT_TRUE(r.is_object());
        ASSERT_EQ(RunFigures::Windows(r).size(), static_cast<size_t>(kSeconds / 120));
        EXPECT_TRUE(MeetsTarget(r, "emptyWindows")) << "served per window: " << r["servedPerWindow"].dump();
        EXPECT_TRUE(MeetsTarget(r, "firstServedAt"));
        EXPECT_TRUE(MeetsTarget(r, "zonesBy16min")) << r["purchases"].dump();
        EXPECT_EQ(r["countsConsistent"], true);
        EXPECT_EQ(r["money"].get<long long>() - r["startMoney"].get<long long>() + ReportSpent(r),
                  r["bundlesCollected"].get<long long>() * r["cashValue"].get<long long>())
            << "every collected bundle is in the money or was spent";
    }
}
