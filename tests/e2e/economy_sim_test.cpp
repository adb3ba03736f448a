// The first shop's economy, played by the autopilot for 45 simulated minutes
// on five seeds at once (one child process each), against the balance
// targets file: customers and the first zone come early, something is bought
// at least every two minutes until the level is won, the shop earns more as
// it grows, late machines are used, and the money is exactly what came in
// minus what went out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/sim_process.h"

using namespace sim_test;

namespace {

constexpr int kSeconds = 2700;
constexpr size_t kWindowSeconds = 120;
const std::vector<int> kSeeds = {1, 2, 3, 4, 5};

class EconomySimTest : public SimTest {};

nlohmann::json Targets() {
    const nlohmann::json file = ReadJson(fs::path(LAUNDRY_TEST_SOURCE_DIR) / "assets/balance/targets.json");
    return file.is_object() ? file["targets"] : nlohmann::json();
}

double Limit(const nlohmann::json& targets, const char* key, const char* bound) {
    const nlohmann::json& t = targets[key];
    EXPECT_TRUE(t.is_object() && t.contains(bound)) << "targets.json has no " << key << "." << bound;
    return t.is_object() && t.contains(bound) ? t[bound].get<double>() : 0.0;
}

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

double Mean(const nlohmann::json& windows, size_t from, size_t to) {
    double sum = 0;
    for (size_t w = from; w < to; ++w) sum += windows[w].get<double>();
    return sum / static_cast<double>(to - from);
}

}  // namespace

TEST_F(EconomySimTest, TheShopGrowsToAWinOnEverySeedAndTheMoneyIsExact) {
    const nlohmann::json targets = Targets();
    ASSERT_TRUE(targets.is_object());
    const std::vector<SimRun> runs = RunAutopilotSeeds(dir, kSeeds, kSeconds);
    for (size_t i = 0; i < kSeeds.size(); ++i) {
        SCOPED_TRACE("seed " + std::to_string(kSeeds[i]));
        const SimRun& run = runs[i];
        ASSERT_EQ(run.exitCode, 0) << run.err.substr(run.err.size() > 2000 ? run.err.size() - 2000 : 0);
        const nlohmann::json r = ReadJson(dir / ("seed" + std::to_string(kSeeds[i]) + ".json"));
        ASSERT_TRUE(r.is_object());

        // The books: what came in, window by window and in all, less what went out.
        const nlohmann::json& earned = r["earnedPerWindow"];
        long long earnedSum = 0;
        for (const auto& w : earned) earnedSum += w.get<long long>();
        EXPECT_EQ(earnedSum, r["coinsCredited"].get<long long>());
        EXPECT_EQ(r["money"].get<long long>(),
                  r["startMoney"].get<long long>() + r["coinsCredited"].get<long long>() - Spent(r));

        ASSERT_TRUE(r["firstServedAt"].is_number());
        EXPECT_LT(r["firstServedAt"].get<double>(), Limit(targets, "firstServedAt", "below"));
        ASSERT_TRUE(r["levelWonAt"].is_number()) << "not won in " << kSeconds << " s";
        const double won = r["levelWonAt"].get<double>();
        EXPECT_GE(won, Limit(targets, "levelWonAt", "min"));
        EXPECT_LE(won, Limit(targets, "levelWonAt", "max"));

        // Purchases up to the win (the winning zone is the last of them).
        double firstZone = -1, last = 0, longestWait = 0;
        int upgrades = 0;
        for (const auto& p : r["purchases"]) {
            const double at = p["at"].get<double>();
            if (at > won) break;
            longestWait = std::max(longestWait, at - last);
            last = at;
            if (p["kind"] == "unlock" && firstZone < 0) firstZone = at;
            if (p["kind"] == "upgrade") ++upgrades;
        }
        EXPECT_GE(firstZone, 0.0);
        EXPECT_LT(firstZone, Limit(targets, "firstZoneAt", "below"));
        EXPECT_LE(longestWait, Limit(targets, "longestPurchaseWait", "max")) << r["purchases"].dump();
        EXPECT_GE(upgrades, Limit(targets, "upgradesBeforeWin", "min"));

        // The last ten minutes before the win: the five whole windows before the one it falls in.
        const size_t winWindow = static_cast<size_t>(won) / kWindowSeconds;
        ASSERT_GE(winWindow, 7u);
        ASSERT_GT(earned.size(), winWindow);
        const double growth = Mean(earned, winWindow - 5, winWindow) / Mean(earned, 1, 3);
        EXPECT_GE(growth, Limit(targets, "earnedGrowth", "min")) << earned.dump();

        long long busiest = 0, quietest = -1;
        for (const auto& [name, windows] : r["washedPerWindow"].items()) {
            long long washed = 0;
            bool inPlay = false;
            for (size_t w = winWindow - 5; w < winWindow && w < windows.size(); ++w)
                if (windows[w].is_number()) {
                    inPlay = true;
                    washed += windows[w].get<long long>();
                }
            if (!inPlay) continue;
            busiest = std::max(busiest, washed);
            quietest = quietest < 0 ? washed : std::min(quietest, washed);
        }
        ASSERT_GT(busiest, 0);
        EXPECT_GE(static_cast<double>(quietest), Limit(targets, "quietestMachineShare", "min") * busiest)
            << r["washedPerWindow"].dump();
    }
}
