// The whole game, headless, on the shipped first level: money from the
// playing panel's add-coin button, a drag onto the unlock zone of the third
// washing machine, and the machine it brings washing.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/sim_process.h"

namespace {

using namespace sim_test;

class UpgradesSimTest : public SimTest {
public:
    nlohmann::json RunSim(const std::string& name, std::vector<std::string> args) {
        args.insert(args.end(), {"--seed", "1"});
        return RunReport(name, args);
    }
    // Where the shipped level places the player and the zone, read from the
    // scene file so that the walk follows the layout: first down the screen
    // (-z) to half a unit past the zone's centre, then right (+x) onto it,
    // between the rows of machines, at the player's first speed.
    std::string WalkOntoTheZone() {
        const nlohmann::json level = ReadJson(fs::path(LAUNDRY_BINARY_DIR) / "assets/scenes/Level_3010101.json");
        const nlohmann::json carrier = ReadJson(fs::path(LAUNDRY_BINARY_DIR) / "assets/prefabs/carrier.json");
        float px = 0, pz = 0, zx = 0, zz = 0, speed = 0;
        for (const auto& o : level["objects"]) {
            if (o.value("name", "") == "Player") px = o["position"][0], pz = o["position"][2];
            if (o.value("name", "") == "UnlockWashingMachineBack") zx = o["position"][0], zz = o["position"][2];
        }
        for (const auto& c : carrier["components"])
            if (c["type"] == "PlayerMove2") speed = c["moveDataList"][0]["moveSpeed"];
        EXPECT_GT(speed, 0.0f);
        zoneAt = {zx, zz};
        const float down = pz - (zz + 0.5f), across = zx - px;
        const float t1 = 2.05f + down / speed, t2 = t1 + across / speed;
        const fs::path p = dir / "walk.jsonl";
        std::ofstream(p) << "{\"t\": 2.0, \"type\": \"down\", \"x\": 540, \"y\": 760}\n"
                         << "{\"t\": 2.05, \"type\": \"move\", \"x\": 540, \"y\": 560}\n"
                         << "{\"t\": " << t1 << ", \"type\": \"move\", \"x\": 740, \"y\": 760}\n"
                         << "{\"t\": " << t2 << ", \"type\": \"up\", \"x\": 740, \"y\": 760}\n";
        walkEnds = t2;
        return p.string();
    }
    // Whether the run ended with the player on the zone's 3 x 3 pad.
    bool OnTheZone(const nlohmann::json& report) const {
        const float x = report["playerPosition"][0], z = report["playerPosition"][2];
        return std::abs(x - zoneAt.x) < 1.4f && std::abs(z - zoneAt.z) < 1.4f;
    }
    std::string Seconds(float s) const { return std::to_string(s); }

    struct {
        float x = 0, z = 0;
    } zoneAt;
    float walkEnds = 0;
};

nlohmann::json Named(const nlohmann::json& list, const std::string& name) {
    for (const auto& e : list)
        if (e["name"] == name) return e;
    return nlohmann::json();
}

}  // namespace

TEST_F(UpgradesSimTest, WithoutMoneyTheZoneStaysLockedUnderThePlayer) {
    const std::string walk = WalkOntoTheZone();
    const nlohmann::json r = RunSim("broke", {"--seconds", Seconds(walkEnds + 1), "--click", "startBtn", "--input", walk});
    ASSERT_TRUE(r.is_object());
    const nlohmann::json zone = Named(r["unlockAreas"], "UnlockWashingMachineBack");
    ASSERT_TRUE(zone.is_object()) << r.dump();
    EXPECT_EQ(zone["rest"], 300);
    EXPECT_FALSE(zone["unlocked"]);
    EXPECT_FALSE(Named(r["washingMachines"], "WashingMachineBack")["active"]);
    EXPECT_TRUE(OnTheZone(r)) << "the player walked onto the zone: " << r["playerPosition"].dump();
}

TEST_F(UpgradesSimTest, GrantedMoneyPaysTheZoneThePlayerWalksOnto) {
    const std::string walk = WalkOntoTheZone();
    const nlohmann::json r = RunSim("paid", {"--seconds", Seconds(walkEnds + 1), "--click", "startBtn", "--click",
                                             "addCoinBtn@1", "--input", walk});
    ASSERT_TRUE(r.is_object());
    const nlohmann::json zone = Named(r["unlockAreas"], "UnlockWashingMachineBack");
    EXPECT_EQ(zone["rest"], 0);
    EXPECT_TRUE(zone["unlocked"]);
    EXPECT_EQ(r["money"], 2000 - 300);
    EXPECT_TRUE(Named(r["washingMachines"], "WashingMachineBack")["active"]);
    EXPECT_FLOAT_EQ(r["playerPosition"][2].get<float>(), zoneAt.z - 1.5f) << "pushed to the zone's near edge";
}

TEST_F(UpgradesSimTest, TheUnlockedMachineWashesWhatThePlayerBrings) {
    // The walk first; the autopilot plays on once the last click is done.
    const std::string walk = WalkOntoTheZone();
    const nlohmann::json r =
        RunSim("washing", {"--seconds", "150", "--click", "startBtn", "--click", "addCoinBtn@1", "--click",
                           "addCoinBtn@" + Seconds(walkEnds + 1), "--input", walk, "--autopilot"});
    ASSERT_TRUE(r.is_object());
    EXPECT_TRUE(Named(r["unlockAreas"], "UnlockWashingMachineBack")["unlocked"]);
    const nlohmann::json machine = Named(r["washingMachines"], "WashingMachineBack");
    EXPECT_TRUE(machine["active"]);
    EXPECT_GE(machine["washed"].get<int>(), 1) << r["washingMachines"].dump();
}
