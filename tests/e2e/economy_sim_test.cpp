// The first shop's economy, played by the autopilot for 45 simulated minutes
// on five seeds at once (one child process each), against the balance
// targets file: customers and the first zone come early, something is bought
// at least every two minutes until the level is won, the shop earns more as
// it grows, late machines are used, and the money is exactly what came in
// minus what went out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/balance_targets.h"
#include "support/sim_process.h"

using namespace sim_test;

namespace {

constexpr int kSeconds = 2700;
const std::vector<int> kSeeds = {1, 2, 3, 4, 5};

class EconomySimTest : public SimTest {};

// Coins that went out over the whole run, every level: each purchase, and
// what lies paid in zones still in sight and not bought (a zone not yet in
// sight reads 0 still to pay and holds nothing).
long long Spent(const nlohmann::json& r) {
    long long spent = 0;
    for (const auto& p : r["purchases"]) spent += p["price"].get<long long>();
    for (const auto& z : r["unlockAreas"]) {
        const long long price = z["price"].get<long long>(), rest = z["rest"].get<long long>();
        if (!z["unlocked"].get<bool>() && rest > 0) spent += price - rest;
    }
    return spent;
}

}  // namespace

TEST_F(EconomySimTest, TheShopGrowsToAWinOnEverySeedAndTheMoneyIsExact) {
    const std::vector<SimRun> runs = RunAutopilotSeeds(dir, kSeeds, kSeconds);
    for (size_t i = 0; i < kSeeds.size(); ++i) {
        SCOPED_TRACE("seed " + std::to_string(kSeeds[i]));
        const SimRun& run = runs[i];
        ASSERT_EQ(run.exitCode, 0) << run.err.substr(run.err.size() > 2000 ? run.err.size() - 2000 : 0);
        const nlohmann::json r = ReadJson(dir / ("seed" + std::to_string(kSeeds[i]) + ".json"));
        ASSERT_TRUE(r.is_object());

        // The books: what came in, window by window and in all, less what went out.
        long long earned = 0;
        for (const auto& w : r["earnedPerWindow"]) earned += w.get<long long>();
        EXPECT_EQ(earned, r["coinsCredited"].get<long long>());
        EXPECT_EQ(r["money"].get<long long>(),
                  r["startMoney"].get<long long>() + r["coinsCredited"].get<long long>() - Spent(r));

        ASSERT_TRUE(r["levelWonAt"].is_number()) << "not won in " << kSeconds << " s";
        for (const char* target : {"firstServedAt", "firstZoneAt", "longestPurchaseWait", "levelWonAt",
                                   "upgradesBeforeWin", "earnedGrowth", "quietestMachineShare"})
            EXPECT_TRUE(MeetsTarget(r, target));
    }
}
