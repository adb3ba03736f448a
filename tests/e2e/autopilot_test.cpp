// laundry-sim --autopilot: five simulated minutes of the first shop played
// through the pointer, from a new data directory. Customers are served,
// every collected cash bundle is in the money or was spent on the shop, the
// producers' books balance, and the same seed plays the same game.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/balance_targets.h"
#include "support/shop_report.h"
#include "support/sim_process.h"

using namespace sim_test;

namespace {

class AutopilotTest : public SimTest {
protected:
    // One run on its own new data directory; the parsed report (null when there is none).
    nlohmann::json Run(const std::string& name, int& exitCode, std::string& err) {
        const fs::path report = dir / (name + ".json");
        const SimRun run = RunSim({"--seconds", "300", "--click", "startBtn", "--autopilot", "--seed", "1", "--data-dir",
                                   (dir / (name + "_data")).string(), "--report", report.string()},
                                  "/dev/null", dir / (name + ".err"));
        exitCode = run.exitCode;
        err = run.err;
        const nlohmann::json j = ReadJson(report);
        return j.is_discarded() ? nlohmann::json() : j;
    }
};

}  // namespace

TEST_F(AutopilotTest, FiveMinutesServeCustomersPayExactlyAndRepeat) {
    int code = 0;
    std::string err;
    nlohmann::json first = Run("first", code, err);
    ASSERT_EQ(code, 0) << err.substr(err.size() > 4000 ? err.size() - 4000 : 0);
    ASSERT_TRUE(first.is_object());
    EXPECT_EQ(first["gameState"], "GamePlaying");
    EXPECT_EQ(first["activeScene"], "Level_3010101");
    EXPECT_TRUE(MeetsTarget(first, "servedBy5min")) << "paid and destroyed";
    ASSERT_TRUE(first["startMoney"].is_number());
    ASSERT_TRUE(first["cashValue"].is_number());
    const long long collected = first["bundlesCollected"].get<long long>();
    EXPECT_GT(collected, 0);
    EXPECT_EQ(first["money"].get<long long>() - first["startMoney"].get<long long>() + ReportSpent(first),
              collected * first["cashValue"].get<long long>());
    EXPECT_TRUE(MeetsTarget(first, "zonesBy5min")) << "the shop grows";
    EXPECT_EQ(first["countsConsistent"], true);

    nlohmann::json second = Run("second", code, err);
    ASSERT_EQ(code, 0) << err.substr(err.size() > 4000 ? err.size() - 4000 : 0);
    first.erase("wallSeconds");
    second.erase("wallSeconds");
    EXPECT_EQ(first, second) << "first:\n" << first.dump(2) << "\nsecond:\n" << second.dump(2);
}
