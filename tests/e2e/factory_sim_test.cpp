// laundry-sim on the factory level: with no input the workers alone keep
// parts, boxes and the truck's cash coming in every 2-minute window, opened
// by itself or through start-up from a record at the level; with the
// autopilot the player also picks up the truck's cash and spends it on the
// factory's growth.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/shop_report.h"
#include "support/sim_process.h"

using namespace sim_test;

namespace {

constexpr int kBundlesPerBox = 5;  // the level's truck

class FactorySimTest : public SimTest {
protected:
    // A run on the test's data directory; the parsed report (null when there is none).
    nlohmann::json Run(const std::string& name, std::vector<std::string> args) {
        const fs::path report = dir / (name + ".json");
        args.insert(args.end(), {"--data-dir", data.string(), "--report", report.string(), "--seed", "3"});
        const SimRun run = RunSim(args, "/dev/null", dir / (name + ".err"));
        EXPECT_EQ(run.exitCode, 0) << run.err.substr(run.err.size() > 3000 ? run.err.size() - 3000 : 0);
        const nlohmann::json j = ReadJson(report);
        return j.is_discarded() ? nlohmann::json() : j;
    }

    // Every window made parts, packed boxes and shipped them, and the totals add up.
    static void ExpectChainInEveryWindow(const nlohmann::json& r, size_t windows) {
        ASSERT_TRUE(r.is_object());
        const nlohmann::json& perWindow = r["factoryPerWindow"];
        ASSERT_GE(perWindow.size(), windows);
        long long parts = 0, boxes = 0, shipped = 0, bundles = 0;
        for (size_t i = 0; i < perWindow.size(); ++i) {
            const nlohmann::json& w = perWindow[i];
            if (i < windows) {
                SCOPED_TRACE("window " + std::to_string(i));
                EXPECT_GT(w["partsMade"].get<long long>(), 0);
                EXPECT_GT(w["boxesPacked"].get<long long>(), 0);
                EXPECT_GT(w["boxesShipped"].get<long long>(), 0);
                EXPECT_GT(w["truckBundles"].get<long long>(), 0);
            }
            parts += w["partsMade"].get<long long>();
            boxes += w["boxesPacked"].get<long long>();
            shipped += w["boxesShipped"].get<long long>();
            bundles += w["truckBundles"].get<long long>();
        }
        EXPECT_EQ(parts, r["partsMade"].get<long long>());
        EXPECT_EQ(boxes, r["boxesPacked"].get<long long>());
        EXPECT_EQ(shipped, r["boxesShipped"].get<long long>());
        EXPECT_EQ(bundles, r["truckBundles"].get<long long>());
        EXPECT_LE(boxes, parts) << "one part per box";
        EXPECT_LE(shipped, boxes);
        EXPECT_LE(bundles, kBundlesPerBox * shipped);
        // A box pays one interval after it went in: the last two may still owe their bundles.
        EXPECT_GE(bundles, kBundlesPerBox * (shipped - 2));
        EXPECT_EQ(r["countsConsistent"], true);
    }
};

}  // namespace

TEST_F(FactorySimTest, OpenedByItselfTheWorkersAloneKeepTheChainGoing) {
    const nlohmann::json r = Run("alone", {"--scene", "Level_3010102", "--seconds", "360"});
    EXPECT_EQ(r["activeScene"], "Level_3010102");
    ExpectChainInEveryWindow(r, 3);
    EXPECT_EQ(r["money"], 0) << "nobody picks up the cash";
    EXPECT_EQ(r["bundlesCollected"], 0) << "all the trucks' cash still lies about";
}

TEST_F(FactorySimTest, ThroughStartUpWithTheRecordAtTheFactory) {
    // Passing the first level leaves the record at the factory...
    const nlohmann::json pass =
        Run("pass", {"--seconds", "10", "--click", "startBtn", "--click", "winBtn@4", "--click", "nextBtn@6"});
    ASSERT_EQ(pass["currentLevelID"], 3010102);
    // ...which start-up then opens.
    const nlohmann::json r = Run("factory", {"--seconds", "245", "--click", "startBtn"});
    EXPECT_EQ(r["activeScene"], "Level_3010102");
    EXPECT_EQ(r["currentLevelID"], 3010102);
    EXPECT_EQ(r["gameState"], "GamePlaying");
    ExpectChainInEveryWindow(r, 2);
}

TEST_F(FactorySimTest, TheAutopilotCollectsTheTrucksCashIntoTheMoney) {
    const nlohmann::json r = Run("autopilot", {"--scene", "Level_3010102", "--seconds", "240", "--autopilot"});
    ExpectChainInEveryWindow(r, 2);
    const long long bundles = r["truckBundles"].get<long long>();
    // What it picked up is in the money or was spent on the factory's zones and offers.
    const long long money = r["money"].get<long long>() - r["startMoney"].get<long long>() + ReportSpent(r);
    EXPECT_GT(ReportSpent(r), 0) << "the factory grows by purchases";
    EXPECT_EQ(money, r["bundlesCollected"].get<long long>() * r["cashValue"].get<long long>())
        << "every collected bundle is in the money or was spent";
    EXPECT_LE(money, bundles * r["cashValue"].get<long long>()) << "never more than the trucks paid";
    EXPECT_GE(money, (bundles - 3 * kBundlesPerBox) * r["cashValue"].get<long long>())
        << "the player keeps up with the truck";
}
