// The whole game, headless: after the start button, a drag held straight up
// the screen walks the player along +z in the first level.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/sim_process.h"

namespace {

using namespace sim_test;

class PlayerSimTest : public SimTest {
public:
    fs::path Write(const std::string& file, const std::string& text) {
        const fs::path p = dir / file;
        std::ofstream(p) << text;
        return p;
    }
};

float Z(const nlohmann::json& report) {
    const auto& p = report["playerPosition"];
    return p.is_array() && p.size() == 3 ? p[2].get<float>() : 0.0f;
}

}  // namespace

TEST_F(PlayerSimTest, ADragHeldUpTheScreenWalksThePlayerAlongPlusZ) {
    // Down after the start button's click, 200 pixels up, held for two seconds.
    const fs::path script = Write("up.jsonl",
                                  "{\"t\": 1.0, \"type\": \"down\", \"x\": 540, \"y\": 500}\n"
                                  "{\"t\": 1.1, \"type\": \"move\", \"x\": 540, \"y\": 700}\n"
                                  "{\"t\": 3.1, \"type\": \"up\", \"x\": 540, \"y\": 700}\n");
    const nlohmann::json still = RunReport("still", {"--seconds", "5", "--click", "startBtn"});
    const nlohmann::json walked = RunReport("walked", {"--seconds", "5", "--click", "startBtn", "--input", script.string()});
    ASSERT_TRUE(still.is_object());
    ASSERT_TRUE(walked.is_object());
    EXPECT_EQ(walked["gameState"], "GamePlaying");
    EXPECT_EQ(walked["inputErrors"], 0);
    ASSERT_TRUE(still["playerPosition"].is_array()) << "the level holds the player";
    ASSERT_TRUE(walked["playerPosition"].is_array());
    EXPECT_GT(Z(walked), Z(still) + 5.0f) << "two seconds at walking speed";
    EXPECT_NEAR(walked["playerPosition"][0].get<float>(), still["playerPosition"][0].get<float>(), 1e-3f)
        << "straight up the screen does not drift sideways";
}
