// The whole game, headless, on the shipped first level: money from the
// playing panel's add-coin button, a drag down the screen onto the unlock
// zone in front of the player, and the machine it brings washing.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/sim_process.h"

namespace {

using namespace sim_test;

class UpgradesSimTest : public SimTest {
public:
    nlohmann::json RunSim(const std::string& name, const std::vector<std::string>& args) {
        std::vector<std::string> full = {"--data-dir", (dir / (name + "_data")).string(), "--report",
                                         (dir / (name + ".json")).string(), "--seed", "1"};
        full.insert(full.end(), args.begin(), args.end());
        const SimRun run = sim_test::RunSim(full, dir / (name + ".out"), dir / (name + ".err"));
        EXPECT_EQ(run.exitCode, 0) << run.err;
        const nlohmann::json report = ReadJson(dir / (name + ".json"));
        return report.is_discarded() ? nlohmann::json() : report;
    }
    // The player starts 2 units in front (+z) of the zone's centre: a drag
    // 200 pixels down the screen held for 0.35 s walks it well inside.
    std::string WalkOntoTheZone() {
        const fs::path p = dir / "walk.jsonl";
        std::ofstream(p) << "{\"t\": 2.0, \"type\": \"down\", \"x\": 540, \"y\": 760}\n"
                            "{\"t\": 2.05, \"type\": \"move\", \"x\": 540, \"y\": 560}\n"
                            "{\"t\": 2.4, \"type\": \"up\", \"x\": 540, \"y\": 560}\n";
        return p.string();
    }
};

nlohmann::json Named(const nlohmann::json& list, const std::string& name) {
    for (const auto& e : list)
        if (e["name"] == name) return e;
    return nlohmann::json();
}

}  // namespace

TEST_F(UpgradesSimTest, WithoutMoneyTheZoneStaysLockedUnderThePlayer) {
    const nlohmann::json r = RunSim("broke", {"--seconds", "4", "--click", "startBtn", "--input", WalkOntoTheZone()});
    ASSERT_TRUE(r.is_object());
    const nlohmann::json zone = Named(r["unlockAreas"], "UnlockWashingMachineBack");
    ASSERT_TRUE(zone.is_object()) << r.dump();
    EXPECT_EQ(zone["rest"], 300);
    EXPECT_FALSE(zone["unlocked"]);
    EXPECT_FALSE(Named(r["washingMachines"], "WashingMachineBack")["active"]);
    EXPECT_LT(r["playerPosition"][2].get<float>(), -6.6f) << "the player did walk onto the zone";
}

TEST_F(UpgradesSimTest, GrantedMoneyPaysTheZoneThePlayerWalksOnto) {
    const nlohmann::json r = RunSim("paid", {"--seconds", "4", "--click", "startBtn", "--click", "addCoinBtn@1",
                                             "--input", WalkOntoTheZone()});
    ASSERT_TRUE(r.is_object());
    const nlohmann::json zone = Named(r["unlockAreas"], "UnlockWashingMachineBack");
    EXPECT_EQ(zone["rest"], 0);
    EXPECT_TRUE(zone["unlocked"]);
    EXPECT_EQ(r["money"], 2000 - 300);
    EXPECT_TRUE(Named(r["washingMachines"], "WashingMachineBack")["active"]);
    EXPECT_FLOAT_EQ(r["playerPosition"][2].get<float>(), -9.5f) << "pushed to the zone's near edge";
}

TEST_F(UpgradesSimTest, TheUnlockedMachineWashesWhatThePlayerBrings) {
    // The walk first; the autopilot plays on once the last click is done.
    const nlohmann::json r =
        RunSim("washing", {"--seconds", "90", "--click", "startBtn", "--click", "addCoinBtn@1", "--click",
                           "addCoinBtn@4", "--input", WalkOntoTheZone(), "--autopilot"});
    ASSERT_TRUE(r.is_object());
    EXPECT_TRUE(Named(r["unlockAreas"], "UnlockWashingMachineBack")["unlocked"]);
    const nlohmann::json machine = Named(r["washingMachines"], "WashingMachineBack");
    EXPECT_TRUE(machine["active"]);
    EXPECT_GE(machine["washed"].get<int>(), 1) << r["washingMachines"].dump();
}
